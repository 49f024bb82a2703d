#pragma once

// Whether the teacher chose to hide the messages about missing media (clips, textbook pages):
// option PIgnoraFileExistFile set to "Abilitata". The failures are logged either way.
bool IgnoraFileMancanti();

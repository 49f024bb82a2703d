#pragma once

enum TStatusDownld { sdDafare, sdInCorso, sdScaricato, sdFatto, sdErrore, sdStop, sdRimandato };

// The program's updates from the internet and from the school server.
class TrkUpdate {
public:
    explicit TrkUpdate(TStatusDownld St) : StatusDownld(St) {}

    TStatusDownld StatusDownld;
};

extern TrkUpdate rkUpdate;

// The marker alone, apart from its reader: the run-time modules compile this file in too, so that
// they carry the version of the build they belong to without a copy of the platform layer.

#ifndef VT_FILE_VERSION
#define VT_FILE_VERSION "0.0.0.0"
#endif

// Kept by the linker in every executable (see src/platform/CMakeLists.txt), read by
// readFileVersion() from the file on disk.
extern "C" __attribute__((used)) const char vt_build_marker[] = "VANTORIGO-FILEVERSION:" VT_FILE_VERSION;

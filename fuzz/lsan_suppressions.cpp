// Leaks every fuzz program reports whatever its input, built into the
// programs so that each run, by hand or under CTest, leaves them out.
//
// Fontconfig keeps the fallback fonts it found for text in a cache that it
// never frees (about 2 KB); the fuzzers that lay out text meet it at their
// first input, and LeakSanitizer would stop them there.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

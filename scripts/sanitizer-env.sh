# Sourced by the scripts that run tests: how a build with -DTESSALY_SANITIZE=ON reports. Any
# finding stops the program and fails its test; leaks are reported at exit, but not the ones
# inside libraries we do not build (scripts/lsan.supp). A build without sanitizers ignores these.
# The leak checker's record of a library's thread-local block, taken when a late-loaded library
# first reaches it, guesses the block's bounds from a header glibc no longer writes; when the
# block happens to sit 16 bytes into a page it reads bounds out of another allocation and the
# checker's own tracer faults at exit ("Tracer caught signal 11"). Our thread-locals are in the
# program's static block, which is scanned without that record.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

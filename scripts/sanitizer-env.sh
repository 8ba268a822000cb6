# Sourced by the scripts that run tests: how a build with -DTESSALY_SANITIZE=ON reports. Any
# finding stops the program and fails its test; leaks are reported at exit, but not the ones
# inside libraries we do not build (scripts/lsan.supp). A build without sanitizers ignores these.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

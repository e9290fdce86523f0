// The library the module "test-needs-library" cannot load without.
extern "C" __attribute__((visibility("default"))) int morvalet_test_dependency() { return 1; }

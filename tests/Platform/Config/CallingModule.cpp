// A module whose table calls one function; built twice (tests/Platform/
// CMakeLists.txt), with the function and without it, as a module meets a
// library older than the one it was built against.

extern "C" int tundo_test_called(int);

#ifdef TUNDO_TEST_DEFINES_CALLED
extern "C" int tundo_test_called(int value) { return value + 1; }
#endif

namespace {

struct Table {
    unsigned layout;
    int (*call)(int);
};

int callIt(int value) { return tundo_test_called(value); }

const Table table{1, callIt};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* tundo_test_module() { return &table; }

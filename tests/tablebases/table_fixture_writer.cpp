// Solves the small classes once per build and writes them where the test
// binaries read them (TABLEBASE_FIXTURE_DIR): their table files and values.
// The build compiles it optimised and without the sanitizers, where solving
// takes seconds a class.
#include <cstdio>
#include <exception>

#include "table_fixture.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: table_fixture_writer directory\n");
        return 2;
    }
    try {
        write_fixture_tables(argv[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "table_fixture_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}

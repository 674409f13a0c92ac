// Table files for the tests: temporary directories that clean up after
// themselves, the solved small classes written as plain files and as
// compressed twins, and the probe of a whole position through the public
// entry points as an engine's glue performs it. The build writes the small
// classes once (table_fixture_writer); a test binary compiled with
// TABLEBASE_FIXTURE_DIR reads them from there and never writes into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table_writer.h"

// A directory under the system's temporary directory, removed with its
// contents by the process that made it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    std::string subdirectory(const std::string &name) const;

private:
    std::string path_;
    int owner_;
};

// The classes every quick test may use.
constexpr const char *SMALL_CLASSES[] = {"kqk", "krk", "kbk", "knk", "kpk"};

struct SmallTables {
    std::string plain_directory;        // name.nbw / name.nbb
    std::string compressed_directory;   // the same tables in the four compressed name forms
};
// The build's directories; without TABLEBASE_FIXTURE_DIR solved and written
// once per test process. Shared: a test reads them and never writes there.
const SmallTables &small_tables();

// Writes the small classes under a directory: plain/ and compressed/ as
// small_tables() names them, emd/ with every class in the "emd" form, and
// the solved values (values_file_name).
void write_fixture_tables(const std::string &root);

// Writes one class into a directory; compressed in the given name form
// ("emd", "underscore", "underscore_noext", "dos83") or plain (""). A class
// the build has written is copied from there; any other is solved on demand.
void write_class(const std::string &directory, const std::string &name, const std::string &form);
std::string table_file_name(const std::string &name, int side, const std::string &form);

// The probe of an engine's glue: material, table id, lists, index, value.
// Bare kings are a draw; TB_NO_VALUE when no class answers.
int probe_position(const SolverPosition &p);

// Sets up a cache of `slots` slots owned by the test.
void give_cache(uint32_t slots);

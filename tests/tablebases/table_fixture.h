// Table files for the tests: temporary directories that clean up after
// themselves, the solved small classes written as plain files and as
// compressed twins, and the probe of a whole position through the public
// entry points as an engine's glue performs it.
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
// Solved and written once per test process.
const SmallTables &small_tables();

// Writes one class (solved on demand) into a directory; compressed in the
// given name form ("emd", "underscore", "underscore_noext", "dos83") or plain ("").
void write_class(const std::string &directory, const std::string &name, const std::string &form);
std::string table_file_name(const std::string &name, int side, const std::string &form);

// The probe of an engine's glue: material, table id, lists, index, value.
// Bare kings are a draw; TB_NO_VALUE when no class answers.
int probe_position(const SolverPosition &p);

// Sets up a cache of `slots` slots owned by the test.
void give_cache(uint32_t slots);

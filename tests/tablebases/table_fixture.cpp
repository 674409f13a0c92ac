/*
 * Provides the tests' table files: temporary directories removed only by the process that made
 * them, file names in each compressed name form, and the small classes either copied from the
 * build's fixture directory or solved and written on demand. small_tables() yields the plain and
 * compressed directories once per process, from the build or from a static TempDir filled on first
 * call. probe_position turns a solver position into material counts, a signed class id, piece
 * lists and an index, then probes the library; give_cache hands the library a buffer kept alive in
 * a static.
 */
#include "table_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "emd_writer.h"
#include "tablebases/class_table.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebase.h"

// owner_ records the creating process, so a forked death-test child's destructor leaves the
// directory alone.
TempDir::TempDir() : owner_(int(getpid())) {
    // mkdtemp replaces the six X characters in place, writing through the string's own buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tbtest.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    // A death test's child leaves the directory to the test that made it.
    if (int(getpid()) != owner_) return;
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::subdirectory(const std::string &name) const {
    std::string path = file(name);
    std::filesystem::create_directories(path);
    return path;
}

// For "kqkr" side 0: "" gives kqkr.nbw, emd kqkr.nbw.emd, underscore kqkr_nbw.emd,
// underscore_noext kqkr_nbw_emd, dos83 kqkrnbw.emd; any other form throws.
std::string table_file_name(const std::string &name, int side, const std::string &form) {
    const std::string ext = side == 0 ? "nbw" : "nbb";
    if (form.empty()) return name + "." + ext;
    if (form == "emd") return name + "." + ext + ".emd";
    if (form == "underscore") return name + "_" + ext + ".emd";
    if (form == "underscore_noext") return name + "_" + ext + "_emd";
    if (form == "dos83") return name + ext + ".emd";
    throw std::invalid_argument("no name form " + form);
}

namespace {

constexpr const char *PLAIN = "plain", *COMPRESSED = "compressed", *EMD = "emd";

std::string fixture_subdirectory(const std::string &root, const char *name) {
    const std::string path = root + "/" + name;
    std::filesystem::create_directories(path);
    return path;
}

// Solves the class if need be and writes both sides.
void solve_and_write_class(const std::string &directory, const std::string &name, const std::string &form) {
    const SolvedClass &c = solved(name);
    for (int side = 0; side < 2; ++side) {
        std::vector<uint8_t> bytes = c.table_bytes(side);
        // Any non-empty form compresses; the form decides only the file name.
        if (!form.empty()) bytes = assemble_emd(compress_table(bytes));
        write_file(directory + "/" + table_file_name(name, side, form), bytes);
    }
}

#ifdef TABLEBASE_FIXTURE_DIR
// Copies both sides of a class the build has written; false when it has not.
// A compressed file reads the same under every name form.
bool copy_prepared_class(const std::string &directory, const std::string &name, const std::string &form) {
    const std::string from = std::string(TABLEBASE_FIXTURE_DIR) + "/" + (form.empty() ? PLAIN : EMD) + "/";
    // The build keeps one compressed copy per class in the "emd" form, and it is copied under
    // whichever name form was asked for.
    const std::string prepared_form = form.empty() ? "" : "emd";
    // Both sides are checked before either is copied, so a missing side leaves no half-written
    // class.
    for (int side = 0; side < 2; ++side)
        if (!std::filesystem::exists(from + table_file_name(name, side, prepared_form))) return false;
    for (int side = 0; side < 2; ++side)
        std::filesystem::copy_file(from + table_file_name(name, side, prepared_form),
                                   directory + "/" + table_file_name(name, side, form),
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}
#endif

}  // namespace

void write_class(const std::string &directory, const std::string &name, const std::string &form) {
#ifdef TABLEBASE_FIXTURE_DIR
    if (copy_prepared_class(directory, name, form)) return;
#endif
    solve_and_write_class(directory, name, form);
}

void write_fixture_tables(const std::string &root) {
    const std::string plain = fixture_subdirectory(root, PLAIN), compressed = fixture_subdirectory(root, COMPRESSED),
                      emd = fixture_subdirectory(root, EMD);
    // One form for each of the five small classes, in order, so the compressed directory holds
    // every name form.
    static const char *const FORMS[] = {"emd", "underscore", "underscore_noext", "dos83", "emd"};
    int form = 0;
    for (const char *name : SMALL_CLASSES) {
        solve_and_write_class(plain, name, "");
        solve_and_write_class(compressed, name, FORMS[form++]);
        solve_and_write_class(emd, name, "emd");
        const std::string values = root + "/" + values_file_name(name);
        std::filesystem::create_directories(std::filesystem::path(values).parent_path());
        solved(name).write_values(values);
    }
}

const SmallTables &small_tables() {
#ifdef TABLEBASE_FIXTURE_DIR
    static const SmallTables tables{std::string(TABLEBASE_FIXTURE_DIR) + "/" + PLAIN,
                                    std::string(TABLEBASE_FIXTURE_DIR) + "/" + COMPRESSED};
#else
    static TempDir directory;
    // The lambda runs once, on the first call, and writes the tables into the static directory.
    static const SmallTables tables = [] {
        write_fixture_tables(directory.path());
        return SmallTables{directory.path() + "/" + PLAIN, directory.path() + "/" + COMPRESSED};
    }();
#endif
    return tables;
}

int probe_position(const SolverPosition &p) {
    // Two men are the bare kings: a draw, returned without asking the library.
    if (p.count == 2) return 0;
    // One count per colour and non-king kind, at colour * TB_PIECE_KINDS + kind - TB_PAWN; kings
    // are not counted.
    int32_t counts[TB_MATERIAL_COUNTS] = {};
    for (int i = 0; i < p.count; ++i)
        if (p.man[i].kind != TB_KING) ++counts[p.man[i].colour * TB_PIECE_KINDS + p.man[i].kind - TB_PAWN];
    // find_table_id gives 0 when no class matches; a negative id means the class is stored with
    // the colours exchanged.
    int id = find_table_id(counts);
    if (id == 0) return TB_NO_VALUE;
    // For an exchanged class the second colour's men form the first list, the index is inverted
    // and the table side is the other side to move.
    const int first_colour = id > 0 ? 0 : 1, invert = id > 0 ? 0 : 1;
    const int side = id > 0 ? p.side_to_move : 1 - p.side_to_move;
    id = id > 0 ? id : -id;
    if (!is_table_registered(id, side)) return TB_NO_VALUE;
    // The men split by colour into the list that comes first and the other; the colour field is
    // left 0.
    SolverPosition lists[2];
    for (int i = 0; i < p.count; ++i) {
        SolverPosition &l = lists[p.man[i].colour == first_colour ? 0 : 1];
        l.man[l.count++] = TestMan{p.man[i].kind, 0, p.man[i].square};
    }
    TablebasePieceList first{}, second{};
    for (int k = 0; k < 2; ++k) {
        TablebasePieceList &list = k == 0 ? first : second;
#if TB_CLASSIC_CONFIGURATION
        int slot = 1;
        for (int i = 0; i < lists[k].count; ++i) {
            int at = lists[k].man[i].kind == TB_KING ? 0 : slot++;
            list.kind[at] = lists[k].man[i].kind;
            list.square[at] = lists[k].man[i].square;
        }
#else
        // King in TB_SLOT_KING; each other kind fills its own run of slots from tb_first_slot, in
        // order found.
        int used[TB_PIECE_KINDS] = {};
        for (int i = 0; i < lists[k].count; ++i) {
            const TestMan &m = lists[k].man[i];
            if (m.kind == TB_KING) list.square[TB_SLOT_KING] = m.square;
            else list.square[tb_first_slot(m.kind) + used[m.kind - TB_PAWN]++] = m.square;
        }
#endif
    }
    TablebaseIndex index = get_index_function(id, side)(first, second, TB_NO_EP_SQUARE, invert);
    return probe_table_entry(id, side, index);
}

void give_cache(uint32_t slots) {
    // The static vector keeps the buffer alive after return; each call reassigns it and hands the
    // library the current buffer, zero-filled, so an earlier buffer is not used after it may be
    // freed.
    static std::vector<uint8_t> memory;
    memory.assign(size_t(slots) * TB_CACHE_SLOT_SIZE, 0);
    set_tablebase_cache(memory.data(), uint32_t(memory.size()));
}

// The file registry: initialisation looks for every class side's files in the
// configured directories, checks each file it finds and records its path, so
// that the block cache can open it on first use.
//
// This platform has no drive letters: a directory is used as written, and the
// drive checks of systems that have them have nothing to test here.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"
#include "tablebases/index_scheme.h"
#include "tablebases/material_tree.h"
#include "tablebases/table_files.h"

// Registers the table files found in a list of directories so that later lookups can open them.
// initialize_tablebases resets the library's state and splits the list at commas and semicolons.
// For each directory it registers side 0 of every class id, and side 1 too unless the class is
// symmetric. register_table_side walks the extents from 0 and stops at the first one with no file.
// register_table_file tries the candidate names in order, measures the file it opens, checks that
// length against the class table's counts, and records a copy of the path, a bucket block and any
// decode info. Every error prints a message and ends the program.
uint64_t compressed_files_registered = 0;
DecodeBlock *decode_block = nullptr;

namespace {

constexpr char DIRECTORY_SEPARATOR = '/';
// normalise_directory turns this separator in a configured directory into DIRECTORY_SEPARATOR.
constexpr char FOREIGN_SEPARATOR = '\\';
constexpr int LAST_ID_WITH_SHORT_NAMES = 110;   // the eight-plus-three form exists up to here
constexpr TablebaseCount UNCHECKED_COUNT = TablebaseCount(1) << 31;

// The counts the class table knows before any file registers; the others are
// taken from the files at each initialisation.
TablebaseCount known_count[TB_CLASS_COUNT + 1][TB_SIDES];
// Set after the first copy, so later initialisations never take counts that files wrote as counts
// that were known in advance.
bool known_counts_saved = false;

// stdout is flushed first so the message printed just before the exit is not lost.
[[noreturn]] void end_program() {
    std::fflush(stdout);
    std::exit(1);
}

void save_known_counts() {
    // Only the first call copies, because by later calls the files have overwritten some counts.
    if (known_counts_saved) return;
    for (int id = 0; id <= TB_CLASS_COUNT; ++id)
        for (int side = 0; side < TB_SIDES; ++side) known_count[id][side] = tablebase_classes[id].count[side];
    known_counts_saved = true;
}

// Every index the class side's function can give lies below this.
uint64_t index_limit(int id, int side) {
    TablebaseIndexFunction f = tablebase_classes[id].index_function[side];
    // With no index function there is no limit: all bits set, so only the other length checks
    // apply.
    if (f == nullptr) return ~uint64_t(0);
    return index_range(index_scheme_of_class(id, side)).total;
}

// For sides held in memory, the bucket block and count are kept. Other sides lose their bucket
// block and get back the count that was known in advance. File names and decode info are freed for
// every extent of every side. Id 0 is not touched.
void forget_registrations() {
    for (int id = 1; id <= TB_CLASS_COUNT; ++id) {
        TablebaseDescriptor &d = tablebase_classes[id];
        for (int side = 0; side < TB_SIDES; ++side) {
            if (d.in_memory_table[side] == nullptr) {
                std::free(d.bucket_block[side]);
                d.bucket_block[side] = nullptr;
                d.count[side] = known_count[id][side];
            }
            for (int e = 0; e < TB_MAX_EXTENTS; ++e) {
                std::free(d.file_name[side][e]);
                d.file_name[side][e] = nullptr;
                free_decode_info(d.decode_info[side][e]);
                d.decode_info[side][e] = nullptr;
            }
        }
    }
}

char extent_character(int extent) {
    // Extents below TB_FIRST_LETTER_EXTENT give a digit ('3' for extent 3); from there on they
    // give letters, so TB_FIRST_LETTER_EXTENT gives 'a' and the next extent 'b'.
    return extent < TB_FIRST_LETTER_EXTENT ? char('0' + extent) : char('a' + extent - TB_FIRST_LETTER_EXTENT);
}

// The names tried for one class side and extent, in order.
int file_name_forms(const std::string &directory, int id, int side, int extent, std::string forms[TB_MAX_NAME_FORMS]) {
    const TablebaseDescriptor &d = tablebase_classes[id];
    const bool split = (d.flags & TB_SPLIT) != 0;
    std::string stem = directory;
    // The separator is added unless the directory is empty; outside the classic configuration it
    // is also left off when the directory already ends in one. An empty directory leaves bare
    // names, which are relative to the working directory.
    if (!stem.empty() && (TB_CLASSIC_CONFIGURATION || stem.back() != DIRECTORY_SEPARATOR))
        stem += DIRECTORY_SEPARATOR;
    stem += d.class_name;
    // Split classes get a dot and the extent character, and only three forms, because the
    // underscore forms are skipped.
    if (split) (stem += '.') += extent_character(extent);
    const std::string ext = side == 0 ? "nbw" : "nbb";
    int n = 0;
    // Only this first form is a plain file; register_table_file relies on that order. Example:
    // directory "/tb", class "kqk", side 0, not split, not classic, id at most 110 gives
    // "/tb/kqk.nbw", "/tb/kqk.nbw.emd", "/tb/kqk_nbw.emd", "/tb/kqk_nbw_emd", "/tb/kqknbw.emd".
    forms[n++] = stem + "." + ext;
    forms[n++] = stem + "." + ext + ".emd";
    if (!split) forms[n++] = stem + "_" + ext + ".emd";
    if (!split && !TB_CLASSIC_CONFIGURATION) forms[n++] = stem + "_" + ext + "_emd";
    if (TB_CLASSIC_CONFIGURATION || id <= LAST_ID_WITH_SHORT_NAMES) forms[n++] = stem + ext + ".emd";
    return n;
}

// The three numbers are the expected full length, the expected remainder and the length found. In
// the classic configuration only the path is shown. This function never returns.
void print_corrupted(const char *path, uint64_t full, uint64_t rest, uint64_t length) {
#if TB_CLASSIC_CONFIGURATION
    (void)full, (void)rest, (void)length;
    std::printf("*** %s corrupted\n", path);
#else
    std::printf("*** %s corrupted %" PRIu64 " %" PRIu64 " %" PRIu64 "\n", path, full, rest, length);
#endif
    end_program();
}

// The length of a plain file in entries.
uint64_t plain_file_entries(FILE *file, const char *path, uint64_t entry_bytes) {
    // The seek to the end leaves the file position there; the caller only closes the file
    // afterwards.
    if (fseeko(file, 0, SEEK_END) != 0) {
        std::printf("*** Seek in %s failed\n", path);
        end_program();
    }
    off_t end = ftello(file);
    if (end < 0) {
        std::printf("*** Seek in %s failed\n", path);
        end_program();
    }
    // The byte length is divided by the entry size, dropping any odd byte of a two-byte file.
    return uint64_t(end) / entry_bytes;
}

uint64_t compressed_file_entries(FILE *file, const char *path, bool wide, DecodeInfo **info) {
    // The file is counted before its index is read; this counter decides whether
    // initialize_tablebases allocates the decode block.
    ++compressed_files_registered;
    int code = open_emd_index(info, file, 0);
    if (code != EMD_OK) {
        std::printf("*** Unable to read %s - ", path);
        switch (emd_error_kind(code)) {
        case EMD_READ_ERROR: std::printf("read error\n"); break;
        case EMD_OUT_OF_MEMORY: std::printf("out of memory\n"); break;
        case EMD_FILE_BROKEN: std::printf("file broken\n"); break;
        default: std::printf("error %d\n", code); break;
        }
        end_program();
    }
    // Only files with blocks of TB_BLOCK_BYTES are accepted.
    if ((*info)->block_size != TB_BLOCK_BYTES) {
        std::printf("*** %s: Unsupported block size %d\n", path, int((*info)->block_size));
        end_program();
    }
    const uint64_t blocks = (*info)->block_count, last = (*info)->last_block_size;
    // Every block but the last is full. Example: 3 blocks with a last block of 100 bytes give
    // 2*TB_BLOCK_BYTES+100 one-byte entries, or 2*(TB_BLOCK_BYTES/2)+50 two-byte entries.
    return wide ? (blocks - 1) * (TB_BLOCK_BYTES / 2) + last / 2 : (blocks - 1) * TB_BLOCK_BYTES + last;
}

}  // namespace

std::string normalise_directory(const char *begin, size_t length) {
    std::string directory(begin, length);
    for (char &c : directory)
        if (c == FOREIGN_SEPARATOR) c = DIRECTORY_SEPARATOR;
    return directory;
}

// When the count was not known in advance, the files set it. A split side needs every earlier
// extent to be full, so extent 2 needs a count of exactly 2*full so far. A length L then raises
// the count to 2*full+L. When the count was known, the length must match it.
void check_table_length(int id, int side, int extent, uint64_t length, const char *path) {
    TablebaseDescriptor &d = tablebase_classes[id];
    const bool wide = (d.flags & TB_16BIT) != 0;
    // full is the size of one extent measured in entries, so two-byte tables hold half as many.
    const uint64_t full = TB_EXTENT_BYTES >> (wide ? 1 : 0);
    if (known_count[id][side] == 0) {
        // Not known in advance: the files tell, within the numbering of the
        // side's index function; extents before this one must be full.
        const uint64_t limit = index_limit(id, side);
        if (d.flags & TB_SPLIT) {
            const uint64_t before = uint64_t(extent) * full;
            if (uint64_t(d.count[side]) != before || length > full || before + length > limit)
                print_corrupted(path, full, full, length);
            d.count[side] = TablebaseCount(before + length);
        } else {
            // The cast check rejects a length that TablebaseCount cannot hold.
            if (length > limit || uint64_t(TablebaseCount(length)) != length)
                print_corrupted(path, limit, limit, length);
            d.count[side] = TablebaseCount(length);
        }
        return;
    }
    const uint64_t c = d.count[side];
    uint64_t expected_full = c, rest = c;
    // For a split side, every extent must be either full or the remainder. Example: a count of
    // 2.5*full accepts an extent of full or of 0.5*full. Unsplit sides must match the count
    // exactly.
    if (d.flags & TB_SPLIT) expected_full = full, rest = c % full;
    if (length != expected_full && length != rest) print_corrupted(path, expected_full, rest, length);
#if TB_CLASSIC_CONFIGURATION
    // In the classic configuration, the checked length then replaces the count.
    d.count[side] = TablebaseCount(length);
#endif
}

int register_table_file(const std::string &directory, int id, int side, int extent) {
    TablebaseDescriptor &d = tablebase_classes[id];
    // side is mapped first, so every array below is indexed by the stored side.
    side = stored_side(id, side);
    // An extent that already has a file, or a side held in memory, reports success. A later
    // directory therefore never replaces a file and never stops the extent walk.
    if (d.file_name[side][extent] != nullptr || d.in_memory_table[side] != nullptr) return 1;

    std::string forms[TB_MAX_NAME_FORMS];
    const int form_count = file_name_forms(directory, id, side, extent, forms);
    FILE *file = nullptr;
    int form = 0;
    for (; form < form_count && file == nullptr; ++form) file = std::fopen(forms[form].c_str(), "rb");
    if (file == nullptr) return 0;
    // form has already moved one step past the name that opened.
    const char *path = forms[form - 1].c_str();
    const bool plain = form == 1, wide = (d.flags & TB_16BIT) != 0;

    DecodeInfo *info = nullptr;
    if (plain) {
        const bool known = known_count[id][side] != 0;
        // The size check is skipped only when the count was known in advance. It is skipped for
        // two-byte tables, and, outside the classic configuration, also for counts at or above
        // UNCHECKED_COUNT.
        const bool skip = known && (TB_CLASSIC_CONFIGURATION ? wide : wide || d.count[side] >= UNCHECKED_COUNT);
        if (!skip) {
            uint64_t entries = plain_file_entries(file, path, wide ? 2 : 1);
            check_table_length(id, side, extent, entries, path);
        } else if (TB_CLASSIC_CONFIGURATION) {
            // In the classic configuration, a skipped two-byte table takes its count from its size
            // in two-byte entries.
            d.count[side] = TablebaseCount(plain_file_entries(file, path, 2));
        }
    } else {
        check_table_length(id, side, extent, compressed_file_entries(file, path, wide, &info), path);
    }
    std::fclose(file);

    if (!add_table_to_tree(id)) {
        std::printf("*** Unable to register %s\n", path);
        end_program();
    }
    // path points into forms, which is destroyed on return, so the name is copied into tablebase
    // memory.
    const size_t name_bytes = std::strlen(path) + 1;
    d.file_name[side][extent] = static_cast<char *>(alloc_tablebase_memory(name_bytes));
    std::memcpy(d.file_name[side][extent], path, name_bytes);
    // Each side gets one zeroed bucket block, shared by all its extents.
    if (d.bucket_block[side] == nullptr) {
        d.bucket_block[side] = static_cast<uint32_t *>(alloc_tablebase_memory(TB_BUCKET_BLOCK_BYTES));
        std::memset(d.bucket_block[side], 0, TB_BUCKET_BLOCK_BYTES);
    }
    // Plain files leave info null.
    d.decode_info[side][extent] = info;
    return 1;
}

// Returns 1 if at least one extent is registered. The walk stops at the first extent that has no
// file, so a gap ends the side. The walk goes to TB_MAX_EXTENTS only when the files decide the
// count.
int register_table_side(const std::string &directory, int id, int side) {
    const bool counted_by_files = known_count[id][side] == 0;
    // A split side whose length the files tell may have any number of extents.
    const int extents = (tablebase_classes[id].flags & TB_SPLIT) && counted_by_files ? TB_MAX_EXTENTS
                                                                                     : extent_count(id, side);
    int registered = 0;
    for (int e = 0; e < extents; ++e) {
        if (register_table_file(directory, id, side, e) == 0) break;
        registered = 1;
    }
    return registered;
}

int initialize_tablebases(const char *directory_list) {
    allocation_total = 0;
    emd_allocation_total = 0;
    close_tablebase_files();
    build_enumeration_tables();
    build_material_tree();
    // The known counts are saved before forget_registrations restores counts from them.
    save_known_counts();

    // No cached block may stay in a chain that is about to be freed: the cache
    // is let go and must be handed over again.
    drop_tablebase_cache();
    forget_registrations();
    std::free(decode_block);
    decode_block = nullptr;
    // A null list leaves nothing registered and returns 0.
    if (directory_list == nullptr) return 0;

    int highest_id = 0;
    const char *start = directory_list;
    for (;;) {
        // An empty entry such as the middle of "a;;b" gives an empty directory, which means bare
        // names.
        const char *end = start + std::strcspn(start, ",;");
        const std::string directory = normalise_directory(start, size_t(end - start));
        for (int id = 1; id <= TB_CLASS_COUNT; ++id) {
            int found = register_table_side(directory, id, 0);
            // Symmetric classes register side 0 only.
            if (!(tablebase_classes[id].flags & TB_SYMMETRIC)) found |= register_table_side(directory, id, 1);
            // An id registered from an earlier directory, or held in memory, reports found again.
            // highest_id therefore ends as the largest such id over all directories.
            if (found) highest_id = id;
        }
        if (*end == '\0') break;
        start = end + 1;
    }

    // One decode block is shared by all compressed files; it is counted in allocation_total.
    if (compressed_files_registered > 0) {
        decode_block = static_cast<DecodeBlock *>(std::malloc(sizeof(DecodeBlock)));
        if (decode_block == nullptr) {
            std::printf("*** Cannot allocate decode block: error code %d\n", emd_error(EMD_OUT_OF_MEMORY, 0));
            end_program();
        }
        allocation_total += sizeof(DecodeBlock);
        init_decode_block(decode_block, nullptr);
    }
    return men_of_highest_id(highest_id);
}

// The block cache and the probe: table files are read in blocks of 8192 bytes
// into slots of the engine's cache memory, found through per-class-side chains
// and kept in least-recently-used order. A block that cannot be loaded
// unregisters its file and answers no value; the search goes on without it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tablebases/class_table.h"
#include "tablebases/table_files.h"

namespace {

// Slots are numbered from 1 to slot_count, so 0 can mean an empty link, an empty chain head or no
// slot at all. Zeroing a bucket block therefore empties all of its chains.
constexpr uint32_t NO_SLOT = 0;                 // links count slots from 1
// A block goes into the chain numbered block & 31 of its class side. For example, block 100 lands
// in bucket 4.
constexpr uint32_t BUCKET_MASK = TB_BUCKETS - 1;
// Gives a block's position inside its extent of a split side. With 2^18 blocks per extent, block
// 300000 is extent 1, block 37856 within it.
constexpr uint64_t EXTENT_BLOCK_MASK = (uint64_t(1) << TB_EXTENT_BLOCK_SHIFT) - 1;
// load_table_side ends the program for a 16-bit side of 2^32 entries or more instead of reading
// it.
constexpr uint64_t WIDE_LOAD_LIMIT = uint64_t(1) << 32;   // 16-bit sides this long stay on disk
constexpr int BYTE_BITS = 8;
constexpr int BYTE_MASK = 0xFF;

// A slot header; the buffer of slot i lies behind all headers.
struct CacheSlot {
    uint32_t id;
    uint32_t side;
    uint32_t block;
    uint32_t lru_next;      // next older slot; for a free slot the next free one
    uint32_t lru_previous;  // next newer slot
    // The chain links join slots of one class side and bucket. The slot at a chain's front has
    // chain_previous 0, and the bucket head names it.
    uint32_t chain_next;
    uint32_t chain_previous;
    uint32_t valid_bytes;   // bytes the file gave; entries beyond them have no value
};
// slot() and slot_buffer() compute addresses from TB_CACHE_HEADER_SIZE, so the header must keep
// exactly that size.
static_assert(sizeof(CacheSlot) == TB_CACHE_HEADER_SIZE, "a slot header is 32 bytes");

// The caller owns this memory; nothing in the library frees it.
uint8_t *cache_memory = nullptr;
uint32_t slot_count = 0;
// lru_head is the most recently used slot and lru_tail the one take_slot evicts next. Free slots
// are linked apart from them, through lru_next, starting at free_head.
uint32_t lru_head = NO_SLOT, lru_tail = NO_SLOT, free_head = NO_SLOT;

// Whole sides in memory: their length in entries, the mapping when mapped,
// and whether the library allocated the memory of a side read in.
uint64_t in_memory_entries[TB_CLASS_COUNT + 1][TB_SIDES];
// Nonzero only while a side is mapped. munmap needs the length, and release_table_side uses it to
// tell a mapping from a table read in.
size_t mapped_bytes[TB_CLASS_COUNT + 1][TB_SIDES];
bool loaded_into_library_memory[TB_CLASS_COUNT + 1][TB_SIDES];

// Turns a 1-based slot number into its header; s must not be NO_SLOT.
CacheSlot &slot(uint32_t s) { return reinterpret_cast<CacheSlot *>(cache_memory)[s - 1]; }

// Buffers start after all slot_count headers. With 3 slots, slot 2's buffer begins 3 * 32 bytes
// plus one buffer size in.
uint8_t *slot_buffer(uint32_t s) {
    return cache_memory + size_t(TB_CACHE_HEADER_SIZE) * slot_count + size_t(TB_CACHE_BUFFER_SIZE) * (s - 1);
}

// Flushing first lets the message printed just before reach the output.
[[noreturn]] void end_program() {
    std::fflush(stdout);
    std::exit(1);
}

// Needed whenever slot contents are discarded; otherwise heads would name slots that no longer
// hold their block.
void clear_chain_heads() {
    for (int id = 1; id <= TB_CLASS_COUNT; ++id)
        for (int side = 0; side < TB_SIDES; ++side)
            if (uint32_t *heads = tablebase_classes[id].bucket_block[side]) std::memset(heads, 0, TB_BUCKET_BLOCK_BYTES);
}

// A slot with no newer neighbour was lru_head and one with no older neighbour was lru_tail, so
// those ends move too.
void unlink_lru(uint32_t s) {
    CacheSlot &c = slot(s);
    if (c.lru_previous != NO_SLOT) slot(c.lru_previous).lru_next = c.lru_next; else lru_head = c.lru_next;
    if (c.lru_next != NO_SLOT) slot(c.lru_next).lru_previous = c.lru_previous; else lru_tail = c.lru_previous;
    c.lru_next = c.lru_previous = NO_SLOT;
}

void push_lru_head(uint32_t s) {
    CacheSlot &c = slot(s);
    c.lru_previous = NO_SLOT;
    c.lru_next = lru_head;
    if (lru_head != NO_SLOT) slot(lru_head).lru_previous = s; else lru_tail = s;
    lru_head = s;
}

uint32_t *chain_heads_of(const CacheSlot &c) { return tablebase_classes[c.id].bucket_block[c.side]; }

// The bucket is found from the slot's own id, side and block, so these must still describe the
// block being unlinked. A slot without a previous link is the one the bucket head names.
void unlink_chain(uint32_t s) {
    CacheSlot &c = slot(s);
    uint32_t *heads = chain_heads_of(c);
    if (c.chain_previous != NO_SLOT) slot(c.chain_previous).chain_next = c.chain_next;
    else if (heads != nullptr) heads[c.block & BUCKET_MASK] = c.chain_next;
    if (c.chain_next != NO_SLOT) slot(c.chain_next).chain_previous = c.chain_previous;
    c.chain_next = c.chain_previous = NO_SLOT;
}

// Needs id, side and block already set, and the side's bucket block present.
void push_chain_head(uint32_t s) {
    CacheSlot &c = slot(s);
    uint32_t &head = chain_heads_of(c)[c.block & BUCKET_MASK];
    c.chain_previous = NO_SLOT;
    c.chain_next = head;
    if (head != NO_SLOT) slot(head).chain_previous = s;
    head = s;
}

// An offset at or past the bytes the load produced (a short last block) gives no value. Any other
// byte is read as signed.
int byte_of(uint32_t s, uint32_t offset) {
    if (offset >= slot(s).valid_bytes) return TB_NO_VALUE;
    return int8_t(slot_buffer(s)[offset]);
}

// Clears the header and pushes the slot onto the free list. The caller must already have taken it
// out of the LRU list and its chain.
void free_slot(uint32_t s) {
    CacheSlot &c = slot(s);
    c = CacheSlot{};
    c.lru_next = free_head;
    free_head = s;
}

// A free slot, or the least recently used one taken out of its lists.
uint32_t take_slot() {
    if (free_head != NO_SLOT) {
        uint32_t s = free_head;
        free_head = slot(s).lru_next;
        slot(s).lru_next = NO_SLOT;
        return s;
    }
    // Between calls every slot is either free or in the LRU list, so the tail is NO_SLOT only when
    // slot_count is 0.
    uint32_t s = lru_tail;
    if (s == NO_SLOT) return NO_SLOT;
    // Unlinking uses the evicted block's id, side and block; read_table_block writes the new ones
    // only after this returns.
    unlink_lru(s);
    unlink_chain(s);
    return s;
}

// Files stay open between probes in open_file. A side extent without a registered name gives null.
FILE *open_extent(TablebaseDescriptor &d, int side, int extent) {
    FILE *&file = d.open_file[side][extent];
    if (file != nullptr) return file;
    const char *name = d.file_name[side][extent];
    if (name == nullptr) return nullptr;
    file = std::fopen(name, "rb");
    if (file == nullptr) {
        // Perhaps too many files are open: close them all and try once more.
        close_tablebase_files();
        file = std::fopen(name, "rb");
    }
    return file;
}

// Reads a block of an extent into slot s; false on any failure.
bool load_block(TablebaseDescriptor &d, int side, uint64_t block, uint32_t s) {
    // An unsplit side keeps every block in extent 0.
    const bool split = (d.flags & TB_SPLIT) != 0;
    const uint64_t extent = split ? block >> TB_EXTENT_BLOCK_SHIFT : 0;
    const uint64_t within = split ? block & EXTENT_BLOCK_MASK : block;
    if (extent >= uint64_t(TB_MAX_EXTENTS)) return false;
    FILE *file = open_extent(d, side, int(extent));
    if (file == nullptr) return false;
    uint8_t *buffer = slot_buffer(s);
    const DecodeInfo *info = d.decode_info[side][extent];
    // Without decode information the extent is a plain file of raw entries.
    if (info == nullptr) {
        // One 64-bit seek reaches every block, 4 GiB and beyond included.
        if (fseeko(file, off_t(within * TB_BLOCK_BYTES), SEEK_SET) != 0) return false;
        // A short read at the end of the file is not a failure; valid_bytes keeps how much
        // arrived, and byte_of answers no value past it.
        size_t got = std::fread(buffer, 1, TB_BLOCK_BYTES, file);
        if (std::ferror(file)) {
            // Clearing the error flag leaves the stream readable. The failed load still
            // unregisters the extent in read_table_block.
            std::clearerr(file);
            return false;
        }
        slot(s).valid_bytes = uint32_t(got);
        return true;
    }
    // A compressed block needs the shared decoder block and a block number inside the file's block
    // table.
    if (decode_block == nullptr || within >= info->block_count) return false;
    // The three steps run in order and stop at the first that does not return EMD_OK. The decoded
    // bytes end up in the slot's buffer.
    if (init_decode_block(decode_block, buffer) != EMD_OK ||
        read_compressed_block(info, decode_block, file, uint32_t(within)) != EMD_OK ||
        decode_compressed_block(0, 1, decode_block, info) != EMD_OK)
        return false;
    slot(s).valid_bytes = uint32_t(decode_block->block_size);
    return true;
}

// These seven entries of kppkp side 1 take KPPKP_FIXUP_SCORE instead of their stored byte.
bool is_kppkp_fixup(int id, int side, TablebaseIndex index) {
    if (id != TB_KPPKP_ID || side != 1) return false;
    for (TablebaseIndex fixed : KPPKP_FIXUP_INDICES)
        if (index == fixed) return true;
    return false;
}

int probe_in_memory(int id, int side, TablebaseIndex index) {
    const TablebaseDescriptor &d = tablebase_classes[id];
    // A mapped file may hold fewer entries than count, so the bound is the number actually
    // present.
    if (uint64_t(index) >= in_memory_entries[id][side]) return TB_NO_VALUE;
    const uint8_t *table = d.in_memory_table[side];
    // Little-endian pair read as signed. For example, low 0x34 and high 0xFF make 0xFF34, which is
    // -204.
    if (d.flags & TB_16BIT) return int16_t(uint16_t(table[2 * index] | (table[2 * index + 1] << BYTE_BITS)));
    if (is_kppkp_fixup(id, side, index)) return KPPKP_FIXUP_SCORE;
    return tablebase_value_from_byte(int8_t(table[index]));
}

bool valid_class_side(int id, int side) { return id >= 1 && id <= TB_CLASS_COUNT && (side == 0 || side == 1); }

}  // namespace

void close_table_files(int id, int side) {
    for (FILE *&file : tablebase_classes[id].open_file[side]) {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
    }
}

void close_tablebase_files() {
    for (int id = 1; id <= TB_CLASS_COUNT; ++id)
        for (int side = 0; side < TB_SIDES; ++side) close_table_files(id, side);
}

// Leaves the memory untouched and the chain heads as they are; only the bookkeeping forgets it.
void drop_tablebase_cache() {
    cache_memory = nullptr;
    slot_count = 0;
    lru_head = lru_tail = free_head = NO_SLOT;
}

void reset_tablebase_cache() {
    close_tablebase_files();
    lru_head = lru_tail = free_head = NO_SLOT;
    // Counting down leaves free_head at 1, so fresh slots are handed out in the order 1, 2, 3 and
    // so on. The chain heads are cleared next because no slot holds a block anymore.
    for (uint32_t s = slot_count; s >= 1; --s) free_slot(s);
    clear_chain_heads();
}

int set_tablebase_cache(void *memory, uint32_t bytes) {
    close_tablebase_files();
    slot_count = 0;
    lru_head = lru_tail = free_head = NO_SLOT;
    cache_memory = nullptr;
    // A buffer of 32 bytes or more returns 1 even when no whole slot fits. slot_count is then 0,
    // and every probe of a side on disk answers no value.
    if (bytes < TB_CACHE_MIN_BYTES || memory == nullptr) return 0;
    cache_memory = static_cast<uint8_t *>(memory);
    slot_count = bytes / TB_CACHE_SLOT_SIZE;
    if (slot_count > 0) reset_tablebase_cache();
    return 1;
}

int read_table_block(int id, uint64_t block, int side, uint32_t offset) {
    if (!valid_class_side(id, side) || offset >= TB_BLOCK_BYTES || slot_count == 0) return TB_NO_VALUE;
    TablebaseDescriptor &d = tablebase_classes[id];
    uint32_t *heads = d.bucket_block[side];
    // slot.block holds 32 bits, so larger block numbers cannot be cached.
    if (heads == nullptr || block > UINT32_MAX) return TB_NO_VALUE;
    for (uint32_t s = heads[block & BUCKET_MASK]; s != NO_SLOT; s = slot(s).chain_next) {
        if (slot(s).block != block) continue;
        // A hit moves to the LRU head and to the front of its chain, so repeated blocks are found
        // after one step.
        if (s != lru_head) {
            unlink_lru(s);
            push_lru_head(s);
        }
        if (slot(s).chain_previous != NO_SLOT) {
            unlink_chain(s);
            push_chain_head(s);
        }
        return byte_of(s, offset);
    }

    // Miss: take_slot has already unlinked any evicted block, so the header can now be rewritten.
    const uint32_t s = take_slot();
    if (s == NO_SLOT) return TB_NO_VALUE;
    slot(s).id = uint32_t(id);
    slot(s).side = uint32_t(side);
    slot(s).block = uint32_t(block);
    slot(s).valid_bytes = 0;
    if (!load_block(d, side, block, s)) {
        // The extent counts as unregistered from now on.
        const uint64_t extent = (d.flags & TB_SPLIT) ? block >> TB_EXTENT_BLOCK_SHIFT : 0;
        if (extent < uint64_t(TB_MAX_EXTENTS)) {
            std::free(d.file_name[side][extent]);
            d.file_name[side][extent] = nullptr;
            if (d.open_file[side][extent] != nullptr) std::fclose(d.open_file[side][extent]);
            d.open_file[side][extent] = nullptr;
        }
        free_slot(s);
        return TB_NO_VALUE;
    }
    // Both pushes need the new id, side and block set above.
    push_lru_head(s);
    push_chain_head(s);
    return byte_of(s, offset);
}

int probe_table_entry(int id, int side, TablebaseIndex index) {
    if (!valid_class_side(id, side)) return TB_NO_VALUE;
    // stored_side picks the side whose table holds the entries, so the bound and all reads below
    // use it.
    side = stored_side(id, side);
    const TablebaseDescriptor &d = tablebase_classes[id];
    if (uint64_t(index) >= uint64_t(d.count[side])) return TB_NO_VALUE;
    if (d.in_memory_table[side] != nullptr) return probe_in_memory(id, side, index);
    if (slot_count == 0 || d.bucket_block[side] == nullptr) return TB_NO_VALUE;
    if (d.flags & TB_16BIT) {
        // 4096 two-byte entries per block. Index 5000 is block 1, entry 904, bytes 1808 and 1809.
        const uint64_t block = uint64_t(index) >> TB_WIDE_BLOCK_SHIFT;
        const uint32_t offset = uint32_t(2 * (uint64_t(index) & ((TB_BLOCK_BYTES / 2) - 1)));
        const int low = read_table_block(id, block, side, offset);
        if (low == TB_NO_VALUE) return TB_NO_VALUE;
        const int high = read_table_block(id, block, side, offset + 1);
        if (high == TB_NO_VALUE) return TB_NO_VALUE;
        // The high byte keeps its sign and the low byte is masked. For example, high -1 and low
        // -128 (0x80) give -256 + 128 = -128.
        return high * (1 << BYTE_BITS) + (low & BYTE_MASK);
    }
    // Answered before any file is read.
    if (is_kppkp_fixup(id, side, index)) return KPPKP_FIXUP_SCORE;
    // Index 10000 reads block 1 at offset 1808.
    const int stored = read_table_block(id, uint64_t(index) >> TB_BLOCK_SHIFT, side,
                                        uint32_t(uint64_t(index) & (TB_BLOCK_BYTES - 1)));
    if (stored == TB_NO_VALUE) return TB_NO_VALUE;
    return tablebase_value_from_byte(int8_t(stored));
}

// Whole tables

int load_table_side(int id, int side, void *memory) {
    if (!valid_class_side(id, side)) return 0;
    TablebaseDescriptor &d = tablebase_classes[id];
    if (d.in_memory_table[side] != nullptr) return 1;
    // Only an unsplit, uncompressed, registered side can be read whole.
    if ((d.flags & TB_SPLIT) || d.decode_info[side][0] != nullptr || d.file_name[side][0] == nullptr) return 0;
    const char *name = d.file_name[side][0];
    FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return 0;
    const uint64_t entry_bytes = (d.flags & TB_16BIT) ? 2 : 1;
    uint64_t entries = d.count[side];
    // A count of 0 means the count is not known yet, so the file length decides.
    if (entries == 0) {
        if (fseeko(file, 0, SEEK_END) != 0) {
            std::printf("*** Seek in %s failed\n", name);
            end_program();
        }
        off_t end = ftello(file);
        if (end < 0) {
            std::printf("*** Cannot find length of %s\n", name);
            end_program();
        }
        entries = uint64_t(end) / entry_bytes;
    }
    if (entry_bytes == 2 && entries >= WIDE_LOAD_LIMIT) {
        std::printf("*** %s too big to read into memory\n", name);
        end_program();
    }
    const size_t bytes = size_t(entries * entry_bytes);
    auto *table = static_cast<uint8_t *>(memory != nullptr ? memory : alloc_tablebase_memory(bytes));
    if (fseeko(file, 0, SEEK_SET) != 0 || std::fread(table, 1, bytes, file) != bytes) {
        std::printf("*** Read from %s failed\n", name);
        end_program();
    }
    std::fclose(file);
    d.in_memory_table[side] = table;
    in_memory_entries[id][side] = entries;
    // Remembers whether release_table_side must free the table.
    loaded_into_library_memory[id][side] = memory == nullptr;
    return 1;
}

int map_table_side(int id, int side) {
    if (!valid_class_side(id, side)) return 0;
    TablebaseDescriptor &d = tablebase_classes[id];
    if (d.in_memory_table[side] != nullptr) return 1;
    if ((d.flags & TB_SPLIT) || d.decode_info[side][0] != nullptr || d.file_name[side][0] == nullptr) return 0;
    const char *name = d.file_name[side][0];
    // This platform maps with open, fstat and mmap; the messages name the steps
    // as the library has always reported them.
    int fd = open(name, O_RDONLY);
    if (fd < 0) {
        std::printf("*** Couldn't open file %s with CreateFile()\n", name);
        end_program();
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        std::printf("*** Couldn't open file %s mapping with CreateFileMapping()\n", name);
        end_program();
    }
    void *view = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (view == MAP_FAILED) {
        std::printf("*** Couldn't map view of file %s with MapViewOfFile()\n", name);
        end_program();
    }
    // Probes jump across the file, so read-ahead is turned off.
    madvise(view, size_t(info.st_size), MADV_RANDOM);
    const uint64_t entries = uint64_t(info.st_size) / ((d.flags & TB_16BIT) ? 2 : 1);
    d.in_memory_table[side] = static_cast<uint8_t *>(view);
    // Entries are capped at both the file length and the class side's count.
    in_memory_entries[id][side] = entries < uint64_t(d.count[side]) ? entries : uint64_t(d.count[side]);
    mapped_bytes[id][side] = size_t(info.st_size);
    return 1;
}

void unmap_table_side(int id, int side) {
    if (!valid_class_side(id, side) || mapped_bytes[id][side] == 0) return;
    TablebaseDescriptor &d = tablebase_classes[id];
    if (munmap(d.in_memory_table[side], mapped_bytes[id][side]) != 0) {
        std::printf("*** Couldn't unmap file\n");
        end_program();
    }
    d.in_memory_table[side] = nullptr;
    in_memory_entries[id][side] = 0;
    mapped_bytes[id][side] = 0;
}

void release_table_side(int id, int side) {
    if (!valid_class_side(id, side)) return;
    if (mapped_bytes[id][side] != 0) {
        unmap_table_side(id, side);
        return;
    }
    TablebaseDescriptor &d = tablebase_classes[id];
    // Memory handed over by the caller is only forgotten, never freed.
    if (loaded_into_library_memory[id][side]) std::free(d.in_memory_table[side]);
    loaded_into_library_memory[id][side] = false;
    d.in_memory_table[side] = nullptr;
    in_memory_entries[id][side] = 0;
}

// Writes a few valid EMD files into a directory as the fuzzer's seed corpus.
#include <cstdio>
#include <string>
#include <vector>

#include "emd_writer.h"

int main(int argc, char **argv) {
    // Exits 2 on wrong usage, 1 when a seed file cannot be created and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: emd_seed_writer directory\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::vector<std::vector<uint8_t>> seeds;
    // One full block plus a 300-byte tail, so the table gives two blocks; the mix of markers every
    // 37 bytes and steps every 11 gives the compressor some matches to find.
    std::vector<uint8_t> table(EMD_BLOCK_SIZE + 300);
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t((i / 37) % 5 == 0 ? 127 : (i / 11) % 7);
    seeds.push_back(assemble_emd(compress_table(table)));
    // Equal bytes give long back-references at distance slot 0.
    seeds.push_back(assemble_emd(compress_table(std::vector<uint8_t>(500, 3))));
    // A file whose code-length stream is the all-zero marker, with one block whose stored form is
    // the single byte 1 for 100 plain zero bytes.
    EmdFile empty;
    empty.all_zero_lengths = true;
    empty.blocks.push_back(EmdBlock{std::vector<uint8_t>(100, 0), {1}});
    seeds.push_back(assemble_emd(empty));
    EmdFile tokens = fixed_code_file();
    EmdBlock block;
    block.plain.assign(21, 'q');
    // Twenty-one q bytes from one literal and one length-20 reference to slot 0, which
    // fixed_code_file sets to distance 1.
    block.stored = encode_tokens(tokens, {literal_token('q'), reference_token(0, 20)});
    tokens.blocks.push_back(block);
    seeds.push_back(assemble_emd(tokens));
    for (size_t i = 0; i < seeds.size(); ++i) {
        seeds[i].push_back(1);   // the fuzz target's last byte: mend the header CRC
        std::string path = directory + "/seed" + std::to_string(i);
        FILE *out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) return 1;
        std::fwrite(seeds[i].data(), 1, seeds[i].size(), out);
        std::fclose(out);
    }
    return 0;
}

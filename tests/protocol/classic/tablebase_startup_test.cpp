// The tablebase report of the real tolvek-classic at start-up: the directory
// named in tolvek.ini, found as written or lower-cased, the men of the largest
// class, the memory of the compressed files and the cache, in both languages.
#include "console_fixture.h"

#include "table_fixture.h"
#include "tablebases/emd.h"
#include "tablebases/tablebase.h"

namespace {

class ClassicTablebaseStartup : public ClassicConsole {
protected:
    // KQK plain and KRK compressed in a directory of the working directory.
    std::string write_tables(const std::string &directory) {
        fs::create_directories(dir / directory);
        write_class((dir / directory).string(), "kqk", "");
        write_class((dir / directory).string(), "krk", "emd");
        return (dir / directory).string();
    }
    // The kilobytes the library takes for the compressed files of a directory.
    static int compressed_kilobytes(const std::string &path) {
        initialize_tablebases(path.c_str());
        const int kilobytes = int((emd_allocation_total + 1023) / 1024);
        initialize_tablebases(nullptr);
        return kilobytes;
    }
    // The tablebase report: the lines between the settings and the console.
    static std::string tablebase_part(const std::string &output) {
        const std::string settings = settings_part(output);
        const std::size_t end = settings.find("\n\n");
        return end == std::string::npos ? "" : settings.substr(end + 2);
    }
};

}  // namespace

TEST_F(ClassicTablebaseStartup, ReportsTheTablesOfTheConfiguredDirectory) {
    const int kilobytes = compressed_kilobytes(write_tables("Tables/Mixed"));
    ASSERT_GT(kilobytes, 0);
    fs::create_directories(dir / "tb");
    write_class((dir / "tb").string(), "kqk", "");
    struct Case {
        const char *ini;
        std::string report;
    } cases[] = {
        // As written, with a backslash.
        {"EGTBDir: Tables\\Mixed\nEGTBCacheMB: 3\n",
         "Checking for endgame tablebases in tables\\mixed\nUsing 3-men EGTB and " + std::to_string(kilobytes) +
             "KBs for indices and decompression tables\nAllocated 3145728 bytes for EGTB cache\n"},
        {"Language: esp\nEGTBDir: Tables/Mixed\n",
         "Estoy buscando las bases de finales en tables/mixed\nUsando bases de finales con 3 piezas\n"
         "Alojados 2097152 bytes para el cache de las bases de finales\n"},
        // Only the lower-cased name exists; an empty list entry is the working directory.
        {"EGTBDir: ;TB\n",
         "Checking for endgame tablebases in ;tb\nUsing 3-men EGTB and 0KBs for indices and decompression "
         "tables\nAllocated 2097152 bytes for EGTB cache\n"},
        {"Language: esp\nEGTBDir: Nothing\n",
         "Estoy buscando las bases de finales en nothing\nUsando bases de finales con 0 piezas\n"},
    };
    for (const Case &c : cases) {
        write_file("tolvek.ini", c.ini);
        const Transcript r = run("quit\n");
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(tablebase_part(r.output), c.report) << r.output;
    }
}

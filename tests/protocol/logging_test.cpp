// Log files of the real program: numbered per run, the header, every line
// received copied twice, and two engines in one folder never sharing a file.
#include "child_process.h"
#include "engine_process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Logging : public EngineProcessTest {
protected:
    void SetUp() override { write_text_file(dir / "tolvek.ini", "CreateLog: true\nLogFolder: games\\logs\\\n"); }
};

}  // namespace

TEST_F(Logging, EveryRunGetsTheNextNumberedFile) {
    for (int run = 0; run < 2; ++run) {
        ChildProcess engine(TOLVEK_BINARY, {}, dir.string());
        engine.write_line("xboard");
        engine.write_line("ping 100%");
        ASSERT_TRUE(engine.read_until("pong 100%"));
        engine.write_line("quit");
        ASSERT_EQ(engine.wait_exit(), 0);
    }
    const std::string first = read_text_file(dir / "games" / "logs" / "log00000.txt");
    EXPECT_TRUE(fs::exists(dir / "games" / "logs" / "log00001.txt"));
    EXPECT_EQ(first.rfind("+---------------------------\n+ Tolvek 4.0 LogFile\n+ Info: Release\n+ ", 0), 0u) << first;
    // Raw line, then the front end's own note with the line's newline.
    EXPECT_NE(first.find("ping 100%\n## WB Received: ping 100%\n\npong 100%\n"), std::string::npos) << first;
    EXPECT_NE(first.find("## WB support closed\n"), std::string::npos);
}

TEST_F(Logging, EnginesStartedTogetherWriteApart) {
    ChildProcess one(TOLVEK_BINARY, {}, dir.string()), two(TOLVEK_BINARY, {}, dir.string());
    for (ChildProcess *e : {&one, &two}) {
        e->write_line("xboard");
        e->write_line("ping 1");
        ASSERT_TRUE(e->read_until("pong 1"));
    }
    for (ChildProcess *e : {&one, &two}) {
        e->write_line("quit");
        EXPECT_EQ(e->wait_exit(), 0);
    }
    EXPECT_TRUE(fs::exists(dir / "games" / "logs" / "log00000.txt"));
    EXPECT_TRUE(fs::exists(dir / "games" / "logs" / "log00001.txt"));
}

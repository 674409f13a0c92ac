// The one print routine: what print_out formats reaches the sink a test
// installs, whole whatever its length, and the log keeps its copy meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "base_state.h"
#include "logging.h"
#include "output.h"
#include "scratch_directory.h"

class ClassicOutput : public ClassicBaseTest {
protected:
    void TearDown() override { set_output_sink({}); }
};

TEST_F(ClassicOutput, SinkReceivesTheFormattedTextAndTheLogItsCopy) {
    ScratchDirectory scratch;
    scratch.enter();
    logging = 1;
    log_open();
    ASSERT_NE(open_log_stream(), nullptr);

    std::string caught;
    set_output_sink([&](const char *text, std::size_t length) { caught.append(text, length); });
    // Longer than any line buffer: nothing may be cut.
    const std::string long_word(10000, 'w');
    print_out("%s %d %.2f\n", "move", 42, 1.5);
    print_out("%s\n", long_word.c_str());
    const std::string expected = "move 42 1.50\n" + long_word + "\n";
    EXPECT_EQ(caught, expected);

    log_close();
    const std::string log = read_text_file(scratch.path() / log_file_name);
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
}

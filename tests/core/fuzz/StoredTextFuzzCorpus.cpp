/*
 * Feeds a fixed set of awkward texts through the fuzz entry point in an ordinary test run. A
 * broken guarantee there aborts the whole process, so reaching the end is the success.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(StoredTextFuzz, NastyInputsNeverCrashOrCorrupt) {
    const std::vector<std::string> corpus = {
        "", "*", ";", "**", ";;", "0;-1", "0;-1*4;3", "4;3*4;5", "x;3*4;2", "4;", ";4", "4;3;2", "*4;3*",
        "-2147483648;-2147483648", "2147483647;2147483647", "99999999999999;1", "1;1e40", "1;nan", "1;inf",
        "1;-0", "1;0x10", " 1;2", "1 ;2", std::string("1;2\0*3;4", 8), "1*1*1*1*1*1;1*1*1*1*1*1;1", "\xff\xfe;\x80",
        std::string(5000, '*'), std::string(3000, ';'),
    };
    // The entry takes the id modulo 8, so these ids cover each remainder; the amounts include both
    // ends of a signed byte.
    for (int id = 0; id < 8; ++id)
        for (int amount : {-128, -1, 0, 1, 127})
            for (const std::string& text : corpus) {
                std::string input;
                // Input layout: id byte, signed amount byte, then the text.
                input.push_back(static_cast<char>(id));
                input.push_back(static_cast<char>(static_cast<int8_t>(amount)));
                input += text;
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
            }
    SUCCEED();
}

}  // namespace

// Fuzz target: the command line. The input is the arguments, one a line.
#include "app/Options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Splits the input at newlines into at most 64 words, program name included, and passes them to
// the option parser as a conventional argv.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxArguments = 64;
    std::vector<std::string> words{"gearbrawl"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < kMaxArguments; ++i) {
        if (data[i] == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    // A last line without a newline still counts, while empty lines before it become empty
    // arguments.
    if (!word.empty() && words.size() < kMaxArguments) words.push_back(word);
    std::vector<char*> argv;
    // Pointers are taken only once the list has stopped growing, since growth could move the
    // strings.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    gb::app::parseOptions(static_cast<int>(words.size()), argv.data());
    return 0;
}

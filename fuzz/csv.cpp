// CSV text from design files: the reader (through a file, as the game reads
// it) and the line splitting must never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/csv/CSVReader.h"
#include "core/csv/CSVUtility.h"
#include "engine/Files.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)CSVUtility::SplitCSV(text);
    (void)CSVUtility::UnescapeCSV(text);
    (void)CSVUtility::EscapeCSV(text);
    // In the run's scratch folder, which goes with everything in it at exit.
    static const std::string path = FuzzScratch::Folder() + "/design.csv";
    Engine::Files::WriteAtomic(path, text);
    try {
        Moorfield::Core::CSVReader reader(path);
        size_t rows = 0;
        while (reader.ReadNextRow())
            if (++rows > size + 1)
                std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}

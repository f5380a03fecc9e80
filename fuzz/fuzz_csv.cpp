/*
 * Feeds each libFuzzer input to the question-CSV checks in one shared source folder after Qt is
 * started once; a failed check aborts.
 */
#include "FuzzChecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SourceFolder folder;
    if (!FuzzChecks::QuestionsCsv(folder, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    return 0;
}

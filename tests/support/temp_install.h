// A throw-away installation for one test: a program folder, a database folder with its
// Application subfolder and a temporary-files folder, all under one fresh folder that
// is removed afterwards. The program folder is pointed at it while the object lives.
#pragma once

#include "platform/record_file.h"
#include "platform/system.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace orvex::test {

class TempInstall {
public:
    TempInstall()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        program = root / "Program";
        database = root / "Database";
        temp = root / "TempFiles";
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(database / "Application");
        std::filesystem::create_directories(temp);
        SetProgramFolder(program);
    }
    ~TempInstall()
    {
        SetProgramFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    static void Write(const std::filesystem::path& file, const std::string& content)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    // The bytes on the disk now, as a test looks at them: a change cut off in the folder
    // stays as it was left (a reader of the program's would finish it first).
    static std::string Read(const std::filesystem::path& file) { return ReadWholeFileAsItStands(file); }

    std::filesystem::path root, program, database, temp;
};

} // namespace orvex::test

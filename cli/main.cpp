#include "cli/CliTool.h"
#include "core/feed/TemporaryFiles.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // Ctrl+C, a hang-up or a termination request leaves no half-written temporary file and no
    // scratch folder behind.
    CTemporaryFiles::RemoveOnTermination();
    try {
        CCliTool tool(std::cin, std::cout, std::cerr);
        return tool.Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cerr << "tidewright-cli: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "tidewright-cli: " << error.what() << '\n';
    }
    return CCliTool::kExitInternal;
}

// Finding a built-in function by name (upper case, suffix included).
#include <string>
#include <unordered_map>

#include "expression/function_table.h"

namespace tarnwick {

const FunctionRow* FindFunction(std::string_view upperName) {
    // The index is built once, on the first call, from FunctionRows(); emplace keeps the first row
    // when two rows share a name.
    static const std::unordered_map<std::string, const FunctionRow*> index = [] {
        std::unordered_map<std::string, const FunctionRow*> map;
        for (const FunctionRow& row : FunctionRows()) map.emplace(std::string(row.name), &row);
        return map;
    }();
    auto found = index.find(std::string(upperName));
    // A row with no generator is reported as not found, the same as an unknown name.
    if (found == index.end() || found->second->generator == nullptr) return nullptr;
    return found->second;
}

}  // namespace tarnwick

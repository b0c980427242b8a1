// Each test file registers its Qt Test class here; test_main runs them all.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

namespace tarnwick::ide::test {

inline std::vector<std::function<std::unique_ptr<QObject>()>>& TestClasses() {
    static std::vector<std::function<std::unique_ptr<QObject>()>> classes;
    return classes;
}

template <typename T>
struct RegisterTests {
    RegisterTests() { TestClasses().push_back([] { return std::make_unique<T>(); }); }
};

}  // namespace tarnwick::ide::test

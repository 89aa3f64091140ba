#pragma once
// TimeProfiler: a developer's stopwatch over real time. Nested intervals are
// measured with BeginProfile / EndProfile (a stack); named marks with
// RecordProfile / PrintProfile. The elapsed seconds go to the debug log.
//
// Threading: main thread.

#include <string>
#include <unordered_map>
#include <vector>

class TimeProfiler {
public:
    struct Profile {
        std::string name;
        float time = 0;
    };

    static void BeginProfile(const std::string& name);
    static void EndProfile(const std::string& message);
    static void RecordProfile(const std::string& name);
    // With end the mark is dropped, otherwise it moves to now.
    static void PrintProfile(const std::string& name, bool end, const std::string& message);

    // What is open: for the developer tools and tests.
    static size_t openProfiles() { return _profiles.size(); }
    static bool HasRecord(const std::string& name) { return _records.count(name) != 0; }
    static void Clear();

private:
    static inline std::vector<Profile> _profiles;
    static inline std::unordered_map<std::string, float> _records;
};

#pragma once
// WebFormExtensions: a form body whose per-cent escapes use upper-case hex
// digits, which is the form the backend signs and checks.
//
// Threading: any thread; pure.

#include <cstdint>
#include <vector>

#include "engine/WebForm.h"

class WebFormExtensions {
public:
    // The form's encoded body with every "%" followed by two hex digits rewritten
    // with the digits upper-cased; every other byte is unchanged.
    static std::vector<uint8_t> GetDataWithUppercaseHexCodes(const Engine::WebForm& form);
    // The same rewrite of any encoded body.
    static std::vector<uint8_t> UppercaseHexCodes(std::vector<uint8_t> body);
};

#pragma once
// A device's credentials for an account our server keeps (the game services'
// and the social network's stand-ins): a small JSON file in the data folder,
// {"<id key>": text, "secret": text}, read whole only below its size cap.
// The secret is never logged.
//
// Threading: any thread (it reads a file).

#include <cstddef>
#include <optional>
#include <string>

struct AccountCredentials {
    std::string id, secret;
};

struct AccountCredentialsFile {
    const char* name;        // the file's name in the data folder
    const char* idKey;       // the member naming the account
    std::size_t maxBytes;    // the file's size cap (and the secret's)
    std::size_t maxIdBytes;  // the account's name or id
    const char* logTag;      // the log lines' tag, "[Social] " and the like
};

// The credentials in the data folder `folder`; none when the file is missing,
// and none, logged, when it is too large or not of the form above.
std::optional<AccountCredentials> ReadAccountCredentials(const std::string& folder,
                                                         const AccountCredentialsFile& file);

#pragma once
// The buttons and kinds of the program's modal questions. The dialogs
// themselves are the UI's (platform/Prompts.h); code below the UI asks its
// questions through an interface of its own and names the answers with these.

namespace Prompt {

// Buttons and answers share one set of flags: a question offers a set of
// buttons and gets exactly one of them back.
enum Button : int {
    NoButton = 0,
    Ok = 1 << 0,
    Yes = 1 << 1,
    No = 1 << 2,
    Cancel = 1 << 3,
    Retry = 1 << 4,
    Abort = 1 << 5,
    Ignore = 1 << 6,
};

enum class Kind { Information, Warning, Error, Confirmation };

} // namespace Prompt

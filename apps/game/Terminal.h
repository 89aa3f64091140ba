#pragma once
// The program's terminal front: the dialog host (a dialog prints its title,
// text and numbered buttons and takes one answer line: a button's number or
// text, an empty line for the first button), the loading bar, and the
// console reader (answers given up front, then standard input; "q" quits).
//
// Threading: main thread, except the reader thread, which only fills the
// line queue.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "ui/BasicDialog.h"
#include "ui/LoadingBar.h"

namespace Game {

class TerminalDialog;

class Console {
public:
    static Console& instance();

    // Lines answered before standard input is read.
    void SetAnswers(std::vector<std::string> answers);
    void StartReader();
    // The next line, if one has arrived.
    std::optional<std::string> TakeLine();
    // Standard input has ended and no line is left.
    bool exhausted();

    void Open(TerminalDialog* dialog);
    void Close(TerminalDialog* dialog);
    // Answers the newest open dialog from the next line; handles "q".
    void Pump();

    static constexpr size_t kMaxQueuedLines = 1000;
    // The "r" command: taken when canReset holds.
    std::function<bool()> canReset;
    std::function<void()> reset;
    std::atomic<bool> quitRequested{false};
    int exitCode = 0;

private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
    bool ended_ = false;
    bool readerStarted_ = false;
    std::vector<TerminalDialog*> open_;
};

class TerminalDialog final : public BasicDialog {
public:
    void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                    std::function<void()> onCancel, std::function<void()> onOk, bool hideCancel,
                    bool useRedButton, bool useOkButton) override;
    // Presses the button the line names; false when it names none.
    bool Answer(const std::string& line);
    bool waiting() const { return presented_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Button {
        std::string text;
        std::function<void()> action;
    };
    void Present();

    std::string title_, content_;
    std::vector<Button> buttons_;
    bool hasContent_ = false;
    bool dirty_ = false;
    bool presented_ = false;
};

class TerminalLoadingBar final : public LoadingBar {
public:
    void Initialize(int64_t totalBytes) override;
    void SetFileProgress(int64_t bytes) override;
    void SetProgressBar(float fraction, const std::string& text) override;
    void SetFileProgressFull() override;
    void SetFileProgressEmpty() override {}

private:
    void Show(int percent, const std::string& text);
    int64_t total_ = 0;
    int lastPercent_ = -1;
};

}  // namespace Game

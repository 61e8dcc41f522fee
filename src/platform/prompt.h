// How the core talks to the user: error boxes, information boxes and questions.
// The Win32 layer shows message boxes; tests answer from a script and record what was shown.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

enum class Answer { Ok, Yes, No, Cancel };
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual void ShowError(std::string_view text) = 0;   // caption "Error"
  virtual void ShowInfo(std::string_view text) = 0;    // caption "Information"
  virtual Answer Ask(std::string_view text, Buttons buttons) = 0;
};

// Answers questions in order from a list (Cancel, or No for Yes/No, when it runs out)
// and keeps every text it was shown.
class ScriptedPrompt : public Prompt {
 public:
  ScriptedPrompt() = default;
  explicit ScriptedPrompt(std::vector<Answer> answers) : answers_(answers.begin(), answers.end()) {}
  void ShowError(std::string_view text) override { errors.emplace_back(text); }
  void ShowInfo(std::string_view text) override { infos.emplace_back(text); }
  Answer Ask(std::string_view text, Buttons buttons) override {
    questions.emplace_back(text);
    if (answers_.empty()) return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  void Queue(Answer a) { answers_.push_back(a); }

  std::vector<std::string> errors, infos, questions;

 private:
  std::deque<Answer> answers_;
};

}  // namespace vexal

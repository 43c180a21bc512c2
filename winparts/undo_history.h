// Undo and redo for a window whose model can hand out a copy of its state
// and take one back. Each step keeps the state before and after one user
// action; undo and redo put those back through the window, which shows them
// as it shows any change. What a step keeps is the model's own, Qt-free
// value; only the history is the toolkit's (QUndoStack).
//
// One user action is one step: changes of one kind made within one gesture
// (a mouse press and what follows until the next, or a key held down with
// its repeats) become one. So a drag stroke or a held arrow on a slider is
// one step.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QUndoCommand>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <utility>

#include "winparts/core/session_numbers.h"

namespace winparts {

// Counts the user's gestures, over the whole program: a mouse press, a key
// press that is not the repeat of a held key, and a wheel turn each start
// one.
class InputGestures : public QObject {
 public:
  explicit InputGestures(QObject* parent);
  ~InputGestures() override;

  std::uint64_t current() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint64_t count_ = 0;
};

// The "Edit" menu on `window`'s menu bar: Undo (Ctrl+Z) and Redo
// (Ctrl+Shift+Z, Ctrl+Y), each naming the step, "Undo Invert F3".
QMenu* AddEditMenu(QMainWindow* window, QUndoStack* stack);

// Steps that never merge with the one before.
inline constexpr int kLoneStep = -1;

template <typename State>
class UndoHistory {
 public:
  // `capture` copies the model's state; `restore` puts one back and shows
  // it. Both must stay valid while the history lives.
  UndoHistory(QUndoStack* stack, InputGestures* gestures, std::function<State()> capture,
              std::function<void(const State&)> restore)
      : stack_(stack),
        gestures_(gestures),
        capture_(std::move(capture)),
        restore_(std::move(restore)),
        shown_(capture_()) {}

  QUndoStack* stack() const { return stack_; }

  // Runs `operation`, a user action: when it changed the state, that is a
  // step named what `name` returns afterwards. Changes of the same `kind`
  // (not kLoneStep) within one gesture join the step before. Actions run
  // from within an action or while a step is put back are part of that.
  template <typename Operation, typename Name>
  void Run(int kind, Operation&& operation, Name&& name) {
    if (busy_) {
      operation();
      return;
    }
    busy_ = true;
    struct Done {
      bool& busy;
      ~Done() { busy = false; }
    } done{busy_};
    operation();
    Record(kind, name);
  }

  // The state changed in a way that is no step (a harmonic selected, a
  // channel chosen): the next step starts from it.
  void Follow() {
    if (!busy_) shown_ = capture_();
  }

  // The work was replaced (New, Open): no history.
  void Clear() {
    stack_->clear();
    Follow();
  }

 private:
  class Step : public QUndoCommand {
   public:
    Step(UndoHistory& history, const QString& name, int kind, std::uint64_t gesture, State before,
         State after)
        : QUndoCommand(name),
          history_(history),
          kind_(kind),
          gesture_(gesture),
          before_(std::move(before)),
          after_(std::move(after)) {}

    int id() const override { return kind_; }
    bool mergeWith(const QUndoCommand* other) override {
      const auto* later = static_cast<const Step*>(other);
      if (later->gesture_ != gesture_) return false;
      after_ = later->after_;
      // Back where it started: nothing to undo.
      setObsolete(after_ == before_);
      return true;
    }
    void undo() override { history_.Put(before_); }
    void redo() override {
      // Pushing runs redo once; the action has already done it.
      if (pushed_) history_.Put(after_);
      pushed_ = true;
    }

   private:
    UndoHistory& history_;
    int kind_;
    std::uint64_t gesture_;
    State before_;
    State after_;
    bool pushed_ = false;
  };

  template <typename Name>
  void Record(int kind, Name& name) {
    State now = capture_();
    if (now == shown_) return;
    State before = std::exchange(shown_, now);
    stack_->push(
        new Step(*this, name(), kind, gestures_->current(), std::move(before), std::move(now)));
  }

  void Put(const State& state) {
    busy_ = true;
    struct Done {
      bool& busy;
      ~Done() { busy = false; }
    } done{busy_};
    restore_(state);
    shown_ = capture_();
  }

  QUndoStack* stack_;
  InputGestures* gestures_;
  std::function<State()> capture_;
  std::function<void(const State&)> restore_;
  State shown_;
  bool busy_ = false;
};

// Kinds of the session's steps, apart from a program's own.
inline constexpr int kFirstSessionStepKind = 1000;

// A change the user made through the shared parts: a step when it is one
// (model, device, a number), else followed.
template <typename State>
void RecordSessionEdit(UndoHistory<State>& history, const SessionEffects& effects,
                       const Session& session) {
  const std::optional<std::string> name = SessionStepName(effects, session);
  if (!name) {
    history.Follow();
    return;
  }
  history.Run(
      kFirstSessionStepKind + SessionStepKind(effects), [] {},
      [&] { return QString::fromStdString(*name); });
}

}  // namespace winparts

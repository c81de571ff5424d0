// Makes the global operator new fail on demand, to show that allocation
// failures inside the library take its failure paths instead of escaping.
#pragma once

namespace kelvo::testing {

// While alive, the n-th operator new from its making fails (1 = the next),
// once; with n 0, every operator new fails. Expectations allocate, so they
// belong after the scope ends.
class FailingNew {
 public:
  explicit FailingNew(int nth);
  ~FailingNew();
  FailingNew(const FailingNew&) = delete;
  FailingNew& operator=(const FailingNew&) = delete;

  // Whether an armed failure has happened.
  bool Fired() const;
};

// Calls `call` with the 1st, 2nd, ... operator new failing until a call in
// which the failure never came, handing each result to `check` with whether
// that call saw its allocation fail.
template <class Call, class Check>
void ForEachFailingNew(Call call, Check check) {
  for (int n = 1;; ++n) {
    bool fired = false;
    auto result = [&] {
      FailingNew failing(n);
      auto r = call();
      fired = failing.Fired();
      return r;
    }();
    check(result, fired);
    if (!fired) return;
  }
}

}  // namespace kelvo::testing

/*
 * Caches proof answers keyed by a level's bytes. Want puts a level at the front of Waiting. Work
 * advances one TSolutionProver on that front level a few ticks at a time. Store records the result
 * in Known, evicting the oldest through KnownOrder.
 */
#include "level/uProofCache.h"

#include <algorithm>
#include <climits>

TProofState ProofStateOf(const TSolutionProof& proof) {
  if (!proof.HasSolution) return TProofState::NoSolution;
  return proof.Solved ? TProofState::Proven : TProofState::Unproven;
}

TProofState TProofCache::Lookup(const TLevelBytes& level) const {
  const auto known = Known.find(level);
  return known == Known.end() ? TProofState::Unknown : ProofStateOf(known->second);
}

void TProofCache::Want(const TLevelBytes& level) {
  if (Known.count(level) > 0) return;
  // Already first in line: returning keeps the proof that may be running on it.
  if (!Waiting.empty() && Waiting.front() == level) return;
  const auto queued = std::find(Waiting.begin(), Waiting.end(), level);
  if (queued != Waiting.end()) Waiting.erase(queued);
  Waiting.push_front(level);
  // The front changed, so a running prover belonged to the level now second; it restarts from tick
  // one when that level is first again.
  Running.reset();
  // For example, a seventeenth wanted level drops the one at the back, the one wanted longest ago.
  if (Waiting.size() > kWaiting) Waiting.pop_back();
}

bool TProofCache::Work(int32_t maxTicks, std::chrono::microseconds budget) {
  if (Waiting.empty() || maxTicks < 1) return false;
  const auto start = std::chrono::steady_clock::now();
  if (!Running) Running = std::make_unique<TSolutionProver>(Waiting.front());
  for (int32_t played = 0; !Running->Done() && played < maxTicks; ++played) {
    Running->Advance(1);
    // In the budget's own unit: a budget of microseconds::max() must not overflow as nanoseconds.
    if (std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) >= budget)
      break;
  }
  if (Running->Done()) {
    Store(Waiting.front(), Running->Result());
    Waiting.pop_front();
    Running.reset();
  }
  return true;
}

void TProofCache::Finish() {
  while (Busy()) Work(INT32_MAX, std::chrono::microseconds::max());
}

void TProofCache::Store(const TLevelBytes& level, const TSolutionProof& proof) {
  const auto stored = Known.emplace(level, proof);
  // Already known: the old answer and its place in the eviction order stay. KnownOrder holds map
  // iterators, which other inserts and erases leave valid.
  if (!stored.second) return;
  KnownOrder.push_back(stored.first);
  if (KnownOrder.size() <= kKept) return;
  Known.erase(KnownOrder.front());
  KnownOrder.pop_front();
}

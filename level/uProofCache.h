// The proofs of stored solutions that the editor and the level list show:
// each level's answer kept by its bytes, so a level is proved once however
// often it is looked at, and the proofs asked for made a slice at a time, so
// the frame never waits for one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "level/uLevelProof.h"

typedef std::vector<uint8_t> TLevelBytes;

enum class TProofState {
  Unknown,     // not proved yet
  NoSolution,  // no goals, or no stored presses
  Proven,      // the stored presses solve the level from a fresh load
  Unproven,    // they no longer do
};

TProofState ProofStateOf(const TSolutionProof& proof);

class TProofCache {
 public:
  // Answers kept; the oldest go first.
  static constexpr size_t kKept = 64;
  // Levels waiting to be proved; the longest waiting go first.
  static constexpr size_t kWaiting = 16;

  // The answer for the level, when it is known.
  TProofState Lookup(const TLevelBytes& level) const;
  // The level is proved next, unless its answer is known. A proof under way
  // of another level waits behind it, started again when its turn comes.
  void Want(const TLevelBytes& level);
  // Proves the level first in line for at most maxTicks ticks of play, or
  // until budget has passed (one tick at least); true when it did any work.
  bool Work(int32_t maxTicks, std::chrono::microseconds budget);
  // Proves everything asked for to the end, however long it takes.
  void Finish();
  bool Busy() const { return !Waiting.empty(); }
  size_t KnownCount() const { return Known.size(); }

 private:
  void Store(const TLevelBytes& level, const TSolutionProof& proof);

  typedef std::map<TLevelBytes, TSolutionProof> TKnown;
  TKnown Known;
  std::deque<TKnown::iterator> KnownOrder;  // oldest first
  std::deque<TLevelBytes> Waiting;
  std::unique_ptr<TSolutionProver> Running;  // proving Waiting.front()
};

/*
 * Owns the set pointers in one list: the destructor, RemoveAll and RemoveSet delete them, while
 * TakeSets moves them from another manager without copying. Each lookup goes through Find, which
 * gives null for a null set or one not in the list.
 */
#include "engines/sets/EngineManager.h"

#include "engines/sets/EngineSet.h"

CEngineManager::~CEngineManager() {
  RemoveAll();
}

CEngineSet* CEngineManager::CreateFirstSet(CEngineList* database) {
  RemoveAll();
  CEngineSet* set = new CEngineSet(database, 1, CString());
  m_sets.AddTail(set);
  return set;
}

void CEngineManager::TakeSets(CEngineManager& from) {
  // Taking from itself would never end, since each head removed is appended again to the same
  // list.
  if (&from == this) return;
  while (!from.m_sets.IsEmpty()) m_sets.AddTail(from.m_sets.RemoveHead());
}

POSITION CEngineManager::AddSet(CEngineSet* set) {
  return m_sets.AddTail(set);
}

bool CEngineManager::RemoveSet(CEngineSet* set) {
  POSITION position = Find(set);
  if (!position) return false;
  m_sets.RemoveAt(position);
  delete set;
  return true;
}

void CEngineManager::RemoveAll() {
  while (!m_sets.IsEmpty()) delete m_sets.RemoveHead();
}

CEngineSet* CEngineManager::GetNextSet(CEngineSet* set) const {
  POSITION position = Find(set);
  if (!position) return set;
  m_sets.GetNext(position);
  // Past the last set GetNext leaves position null, so with sets A, B, C the next of C is A.
  return position ? m_sets.GetAt(position) : m_sets.GetHead();
}

CEngineSet* CEngineManager::GetPrevSet(CEngineSet* set) const {
  POSITION position = Find(set);
  if (!position) return set;
  m_sets.GetPrev(position);
  return position ? m_sets.GetAt(position) : m_sets.GetTail();
}

POSITION CEngineManager::MoveSet(CEngineSet* before, CEngineSet* set) {
  POSITION beforePosition = Find(before);
  POSITION setPosition = Find(set);
  if (!beforePosition || !setPosition) return nullptr;
  // With both the same, removing set would leave beforePosition pointing at a removed node.
  if (before == set) return setPosition;
  m_sets.RemoveAt(setPosition);
  return m_sets.InsertBefore(beforePosition, set);
}

int CEngineManager::CountActive() const {
  int count = 0;
  for (POSITION position = m_sets.GetHeadPosition(); position;)
    if (m_sets.GetNext(position)->m_active) ++count;
  return count;
}

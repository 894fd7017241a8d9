/*
 * Maps each condition to its reporting category and subcode and builds the error entry from them.
 */
#include "engineerror.h"

void EngineError::codesFor(EngineCondition condition, int &category, int &subcode)
{
    switch (condition) {
    case EngineCondition::ReferencedRow: category = 38; subcode = 6; return;
    case EngineCondition::OpenFailed: category = 42; subcode = 18; return;
    case EngineCondition::DuplicateKey: category = 38; subcode = 1; return;
    case EngineCondition::ChangedByOther: category = 42; subcode = 11; return;
    case EngineCondition::TooLarge: category = 39; subcode = 45; return;
    case EngineCondition::TablesOpen: category = 40; subcode = 3; return;
    case EngineCondition::ConnectionLost: category = 49; subcode = 1; return;
    case EngineCondition::NoRight: category = 41; subcode = 1; return;
    case EngineCondition::Cancelled: category = 49; subcode = 2; return;
    // Other has no codes of its own; its entry carries the engine's code as the native code
    // instead.
    case EngineCondition::Other: category = 0; subcode = 0; return;
    }
}

EngineError::EngineError(EngineCondition condition, const QString &message, int engineCode)
    : AppError(message), m_condition(condition), m_engineCode(engineCode)
{
    m_entry.message = message;
    codesFor(condition, m_entry.category, m_entry.subcode);
    // Packs both numbers into one, for example ReferencedRow gives 38 * 256 + 6 = 9734.
    m_entry.code = m_entry.category * 256 + m_entry.subcode;
    // Recognised conditions report native code 0, so only Other passes the engine code on.
    m_entry.nativeCode = condition == EngineCondition::Other ? engineCode : 0;
}

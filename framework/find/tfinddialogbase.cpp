/*
 * Applies the owner screen's settings to the find window and runs it modally. Prepare copies the
 * pop-up and statement handlers and the colours into the window's editors, then sets the window's
 * palette, font, input method, SQL type, title and "全部数据" button, lets the editors prepare, and
 * selects the preset field and relation. Execute calls Prepare before every exec, so settings
 * changed between searches take effect on the next one.
 */
#include "tfinddialogbase.h"

#include "cjkfont.h"
#include "tfindwindowbase.h"
#include "uihelpers.h"

#include <QComboBox>

TFindDialogBase::TFindDialogBase(QWidget *owner, TFindWindowBase *window) : QObject(owner), m_findWindow(window)
{
}

TFindDialogBase::~TFindDialogBase()
{
    // The QPointer turns null if the window was already destroyed as a child of the owner, and
    // deleting null does nothing.
    delete m_findWindow;
}

void TFindDialogBase::Prepare()
{
    FindEditors &editors = m_findWindow->editors();
    editors.PopupWindow = PopupWindow;
    editors.SelectSQL = SelectSQL;
    editors.Color = Color;
    editors.applyColors(ColorNotOnFocus, ColorOnFocus);
    if (Color.isValid()) {
        QPalette face = m_findWindow->palette();
        face.setColor(QPalette::Window, Color);
        m_findWindow->setPalette(face);
    }
    // The window and its calendar use the language's font.
    m_findWindow->setFont(Language == GB ? CjkFont(QStringLiteral("宋体"), 9) : CjkFont(QStringLiteral("新細明體"), 11));
    ApplyInputMethod(m_findWindow, ImeName);
    m_findWindow->SqlType = SqlType;
    m_findWindow->setWindowTitle(Caption + QStringLiteral("查找窗口"));
    // The "全部数据" button shows only when the screen has a whole-list statement to run.
    m_findWindow->setAllDataOffered(!BaseSQL.isEmpty());
    // The editors are prepared before the preset indices are applied, so the boxes hold their
    // entries when the indices are set.
    editors.prepareForShow();
    // -1 leaves the box's current choice as it is.
    if (FieldIndex != -1)
        editors.fieldBox->setCurrentIndex(FieldIndex);
    if (ConnectionIndex != -1)
        editors.operatorBox->setCurrentIndex(ConnectionIndex);
}

bool TFindDialogBase::Execute()
{
    Prepare();
    return m_findWindow->exec() == QDialog::Accepted;
}

bool TFindDialogBase::AllData() const
{
    return m_findWindow->allData();
}

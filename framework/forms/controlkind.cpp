/*
 * Classifies framework controls by class name through QObject::inherits, and answers a few
 * questions about a kind. It also finds a control's focus-colour keeper and sets read-only through
 * dynamic properties, so that no control header is needed here.
 */
#include "controlkind.h"

#include "focuscolorkeeper.h"

#include <QVariant>
#include <QWidget>

ControlKind KindOf(const QObject *control)
{
    // A null control is treated like any foreign widget.
    if (!control)
        return ControlKind::Other;
    if (control->inherits("TQXDBGrid") || control->inherits("TQXNDBGrid"))
        return ControlKind::Grid;
    // Data-bound classes derive from their plain relatives: asked first.
    if (control->inherits("TQXDBEdit"))
        return ControlKind::DBEdit;
    // TQXDBEdit was already matched above, so only plain edits reach this test.
    if (control->inherits("TQXEdit") || control->inherits("TQXMEdit"))
        return ControlKind::Edit;
    if (control->inherits("TQXDBComboBox"))
        return ControlKind::DBComboBox;
    if (control->inherits("TQXComboBox"))
        return ControlKind::ComboBox;
    if (control->inherits("TQXDBMemo"))
        return ControlKind::DBMemo;
    // The data-bound combo edit is asked before the plain one for the same reason.
    if (control->inherits("TQXDBComboEdit"))
        return ControlKind::DBComboEdit;
    if (control->inherits("TQXComboEdit"))
        return ControlKind::ComboEdit;
    // Both the list combo edits, bound and plain, map to one kind.
    if (control->inherits("TQXLComboEdit") || control->inherits("TQXLDBComboEdit"))
        return ControlKind::ListComboEdit;
    if (control->inherits("TQXDBLookupListBox") || control->inherits("TQXDBLookupComboBox"))
        return ControlKind::Lookup;
    return ControlKind::Other;
}

bool IsInputKind(ControlKind kind)
{
    // Every kind except Grid and Other counts as an input, including the plain, unbound edits and
    // combos.
    return kind != ControlKind::Grid && kind != ControlKind::Other;
}

bool IsDataBoundKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::DBEdit:
    case ControlKind::DBComboBox:
    case ControlKind::DBMemo:
    case ControlKind::DBComboEdit:
    // ListComboEdit is not counted here, even though the TQXLDBComboEdit class is recognised as
    // one.
    case ControlKind::Lookup:
        return true;
    default:
        return false;
    }
}

bool IsComboEditKind(ControlKind kind)
{
    return kind == ControlKind::ComboEdit || kind == ControlKind::DBComboEdit;
}

FocusColorKeeper *ColorsOf(const QWidget *control)
{
    // Searches direct children only; the keeper's constructor parents it to the control itself,
    // which is where it is found.
    return control ? control->findChild<FocusColorKeeper *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SetControlReadOnly(QWidget *control, bool readOnly)
{
    // A combo edit without direct input takes its value from its button only.
    const QVariant directInput = control->property("directInput");
    // An undeclared "directInput" property is invalid and is ignored. For example, directInput
    // false with readOnly false still sets readOnly to true.
    control->setProperty("readOnly", readOnly || (directInput.isValid() && !directInput.toBool()));
}

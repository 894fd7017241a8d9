#pragma once

class FocusColorKeeper;
class QObject;
class QWidget;

// The framework controls as the data source and the screen controller tell them apart.
// Controls are recognised by class name, so that the forms need not include the controls'
// headers (the controls include the forms' data source).
enum class ControlKind {
    Grid,          // TQXDBGrid, TQXNDBGrid
    Edit,          // TQXEdit, TQXMEdit
    DBEdit,        // TQXDBEdit
    ComboBox,      // TQXComboBox (plain drop-down list)
    DBComboBox,    // TQXDBComboBox
    DBMemo,        // TQXDBMemo
    ComboEdit,     // TQXComboEdit
    DBComboEdit,   // TQXDBComboEdit
    ListComboEdit, // TQXLComboEdit, TQXLDBComboEdit
    Lookup,        // TQXDBLookupListBox, TQXDBLookupComboBox
    Other,
};

ControlKind KindOf(const QObject *control);

// True for the framework's input controls (every kind but Grid and Other).
bool IsInputKind(ControlKind kind);
// True for the data-bound kinds.
bool IsDataBoundKind(ControlKind kind);
bool IsComboEditKind(ControlKind kind);

// The control's focus colours, or null for a control that keeps none.
FocusColorKeeper *ColorsOf(const QWidget *control);

// Makes the control read-only or writable: through its "readOnly" property; a control whose
// "directInput" property is false (a combo edit typed into only through its button) stays
// read-only.
void SetControlReadOnly(QWidget *control, bool readOnly);

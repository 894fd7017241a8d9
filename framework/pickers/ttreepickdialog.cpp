/*
 * Builds the shared tree-picker window: a fixed-height tree above "确定" and "关闭", with the tree's
 * expanding and change callbacks routed to the subclass hooks. Clicking "确定", double-clicking a
 * node or pressing Esc all go through Button_okClick, which warns with the picker's message while
 * no node is current and otherwise accepts. "关闭" rejects. The destructor clears the callbacks that
 * reach subclass overrides.
 */
#include "ttreepickdialog.h"

#include "cjkfont.h"
#include "databaseengine.h"
#include "messageservice.h"
#include "tqxtreeview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TTreePickDialog::TTreePickDialog(const QString &caption, const QString &message, QWidget *parent)
    : QDialog(parent), m_message(message)
{
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(504, 488);
    setFont(CjkFont(QStringLiteral("宋体"), 9));

    m_tree = new TQXTreeView(this);
    m_tree->setObjectName(QStringLiteral("QXTreeView"));
    m_tree->setCursor(Qt::PointingHandCursor);
    m_tree->setFixedHeight(441);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    // With auto-default off, neither button becomes the target of Enter when it takes the focus.
    for (QPushButton *button : {m_ok, m_close})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 6);
    layout->addWidget(m_tree);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TTreePickDialog::Button_okClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click first makes the node current, so it passes the check in Button_okClick.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TTreePickDialog::Button_okClick);

    m_tree->SetColor = true;
    m_tree->OnExpanding = [this](QTreeWidgetItem *node) { treeExpanding(node); };
    m_tree->OnChange = [this](QTreeWidgetItem *node) { treeChange(node); };
    // Collapsing only resets the node's image index to 0 on the tree itself, so this callback
    // needs no subclass and is not cleared in the destructor.
    m_tree->OnCollapsing = [this](QTreeWidgetItem *node) { m_tree->SetImageIndex(node, 0); };
    m_tree->HookEvents();
    m_tree->DataBaseName = MainDatabaseName;
}

TTreePickDialog::~TTreePickDialog()
{
    // The subclass is gone: the tree must not call back into it while it is destroyed.
    m_tree->OnExpanding = nullptr;
    m_tree->OnChange = nullptr;
}

void TTreePickDialog::selectRoot()
{
    // An empty tree leaves nothing selected, and "确定" then shows the warning.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void TTreePickDialog::Button_okClick()
{
    if (!m_tree->currentItem()) {
        ShowWarning(m_message);
        return;
    }
    accept();
}

void TTreePickDialog::keyPressEvent(QKeyEvent *event)
{
    // "确定" is also the window's cancel button.
    if (event->key() == Qt::Key_Escape) {
        Button_okClick();
        // Returning here keeps QDialog from rejecting the dialog on Esc.
        return;
    }
    QDialog::keyPressEvent(event);
}

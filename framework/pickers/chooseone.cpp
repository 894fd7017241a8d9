/*
 * Builds the modal option dialogs declared alongside. Each public overload packs its options into
 * a list and passes it to choose or chooseQuery, which build the form on the stack with the active
 * window as parent. run then sets the caption, adds the options in order, selects the starting
 * one, runs the form modally and returns the form's choice.
 */
#include "chooseone.h"

#include "tselectitemform.h"
#include "tselectitemqueryform.h"

#include <QApplication>
#include <QStringList>

namespace {

int run(TSelectItemForm &form, const QString &caption, const QStringList &options, int initial)
{
    form.setWindowTitle(caption);
    for (const QString &option : options)
        form.addOption(option);
    // initial is 1-based and the form's index is 0-based, so initial 3 selects index 2; initial 0
    // or below selects the first option.
    form.setItemIndex(initial > 0 ? initial - 1 : 0);
    form.exec();
    return form.choice();
}

int choose(const QString &caption, const QStringList &options, int initial)
{
    TSelectItemForm form(QApplication::activeWindow());
    return run(form, caption, options, initial);
}

int chooseQuery(const QString &caption, const QStringList &options)
{
    TSelectItemQueryForm form(QApplication::activeWindow());
    // The query dialog always starts on its first option.
    return run(form, caption, options, 1);
}

} // namespace

int ChooseOne(const QString &caption, const QString &option1, const QString &option2, const QString &option3,
              int initial)
{
    return choose(caption, {option1, option2, option3}, initial);
}

int ChooseOne(const QString &caption, const QString &option1, const QString &option2, const QString &option3,
              const QString &option4)
{
    // Overloads without an initial argument pass 1, so they start on the first option.
    return choose(caption, {option1, option2, option3, option4}, 1);
}

int ChooseOne(const QString &caption, const QString &option1, const QString &option2, const QString &option3,
              const QString &option4, const QString &option5, int initial)
{
    return choose(caption, {option1, option2, option3, option4, option5}, initial);
}

int ChooseOne(const QString &caption, const QString &option1, const QString &option2, const QString &option3,
              const QString &option4, const QString &option5, const QString &option6)
{
    return choose(caption, {option1, option2, option3, option4, option5, option6}, 1);
}

int ChooseOne(const QString &caption, const QStringList &options, int initial)
{
    // Q_ASSERT is only checked in debug builds; in a release build a list of any size is shown.
    Q_ASSERT(options.size() >= 3 && options.size() <= 6);
    return choose(caption, options, initial);
}

int ChooseOneQuery(const QString &caption, const QString &option1, const QString &option2,
                   const QString &option3, const QString &option4)
{
    return chooseQuery(caption, {option1, option2, option3, option4});
}

int ChooseOneQuery(const QString &caption, const QString &option1, const QString &option2)
{
    return chooseQuery(caption, {option1, option2});
}

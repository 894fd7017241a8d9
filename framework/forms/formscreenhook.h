#pragma once

#include "screenhook.h"

#include <QList>

class QWidget;
class TQXDataSource;

// The screen side of editable queries for one window and every control inside it: the
// window's controls are found by name, by binding or by the dataset they show. Document
// screens are one; the pop-up dialogs own one.
class FormScreenHook : public ScreenHook
{
public:
    explicit FormScreenHook(QWidget *form);

    // Gives a query its context values (user, working date, YYYYMM, YYYYMMDD), the focus
    // colour, dialect and database, and makes this hook its screen hook.
    void SetupQuery(TQXQuery &query);

    void focusControl(const QString &name) override;
    void colorControl(const QString &name, quint32 color) override;
    void focusField(const TQXQuery &query, const QString &fieldName) override;
    void focusObject(QObject *control) override;
    QString controlText(QObject *control) const override;
    void setGridsEnabled(const TQXQuery &query, bool enabled) override;
    void refreshFooters(const TQXQuery &query) override;
    void setColorSwitch(const TQXQuery &query, bool on) override;
    void setDisplayUpdates(const TQXQuery &query, bool enabled) override;
    void beforeOpen(const TQXQuery &query) override;
    void afterOpen(const TQXQuery &query) override;
    void setupGridColumns(const TQXQuery &query) override;
    void afterClose(const TQXQuery &query) override;

private:
    QList<TQXDataSource *> dataSourcesOf(const TQXQuery &query) const;
    // The framework grids showing `query`.
    template <class Grid>
    QList<Grid *> gridsOf(const TQXQuery &query) const;

    QWidget *m_form;
};

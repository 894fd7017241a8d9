/*
 * Reports whether a vehicle-screen page is editing by asking that page's own query, and lists the
 * factories that each build one detail page for a given vehicle screen, in tab order.
 */
#include "carpages.h"

#include "carfilespage.h"
#include "carpicturespage.h"
#include "carrepairpage.h"
#include "carworkpage.h"
#include "tqxquery.h"

bool CarPage::IsEditing() const
{
    const TQXQuery *query = PageQuery();
    // A page without a query never counts as editing.
    return query && query->isEditing();
}

QList<CarPageFactory> CarDetailPages()
{
    // In tab order: pictures, documents, work tasks, repairs.
    return {[](TCarForm &screen) -> std::unique_ptr<CarPage> { return std::make_unique<CarPicturesPage>(screen); },
            [](TCarForm &screen) -> std::unique_ptr<CarPage> { return std::make_unique<CarFilesPage>(screen); },
            [](TCarForm &screen) -> std::unique_ptr<CarPage> { return std::make_unique<CarWorkPage>(screen); },
            [](TCarForm &screen) -> std::unique_ptr<CarPage> { return std::make_unique<CarRepairPage>(screen); }};
}

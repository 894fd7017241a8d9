/*
 * Static helpers that seed the test database for vehicle screens: one call adds the category and
 * department rows, another adds one vehicle at a time. Vehicles name their category and department
 * by ID, so those IDs should match rows from the tree helper.
 */
#pragma once

#include "screenfixture.h"

// A small fleet for the vehicle tests:
//   categories 车辆类别 (G001) > 货车 (T1) > 重型货车 (T11); 车辆类别 > 客车 (T2)
//   departments 本公司 (G001) > 运输部 (D1) > 一车队 (D11); 本公司 > 工程部 (D2)
class CarFixture : public ScreenFixture
{
protected:
    // Inserts child rows only; no QX_CAR_TYPE_TABLE row with ID G001 is inserted here, although T1
    // and T2 name it as parent.
    static void addFleetTrees()
    {
        run("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T1','G001','货车',1)");
        run("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T11','T1','重型货车',1)");
        run("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T2','G001','客车',2)");
        // The company root G001 is given parent G002 and order 0, ahead of its children.
        run("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('G001','G002','本公司',0)");
        run("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('D1','G001','运输部',1)");
        run("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('D11','D1','一车队',1)");
        run("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('D2','G001','工程部',2)");
    }

    static void addVehicle(const QString &recordId, const QString &orderId, const QString &plate, const QString &model,
                           const QString &type, const QString &company, const QString &driver = QString())
    {
        // The seven values bind positionally in column order; an empty driver, as in
        // addVehicle("A1", "00001", "京A1", "解放", "T11", "D11"), is passed as a null QVariant
        // rather than an empty string.
        run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,CAR_DRIVER_EMPLOYEE) "
            "VALUES(?,?,?,?,?,?,?)",
            {recordId, orderId, plate, model, type, company, driver.isEmpty() ? QVariant() : QVariant(driver)});
    }
};

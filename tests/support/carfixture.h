#pragma once

#include "appvalues.h"
#include "screenfixture.h"

// A small fleet for the vehicle tests:
//   categories 车辆类别 (G001) > 货车 (T1) > 重型货车 (T11); 车辆类别 > 客车 (T2)
//   departments 本公司 (G001) > 运输部 (D1) > 一车队 (D11); 本公司 > 工程部 (D2)
class CarFixture : public ScreenFixture
{
protected:
    // For init(): the screen test of user U1 "张三" at "本公司" on the day `today`, with the
    // categories and departments above.
    void setUpFleetTest(const QString &today = QStringLiteral("2006-08-31"))
    {
        setUpScreenTest("U1", "张三");
        App().CompanyName = "本公司";
        App().TodayText = today;
        addFleetTrees();
    }

    static void addFleetTrees()
    {
        addCategories("QX_CAR_TYPE_TABLE", "CAR_TYPE", {{"T1", "货车", "G001", 1}, {"T11", "重型货车", "T1", 1}, {"T2", "客车", "G001", 2}});
        addCategories("SYS_COMPANY_TABLE", "COMPANY",
                      {{"G001", "本公司", "G002", 0}, {"D1", "运输部", "G001", 1}, {"D11", "一车队", "D1", 1}, {"D2", "工程部", "G001", 2}});
    }

    static void addVehicle(const QString &recordId, const QString &orderId, const QString &plate, const QString &model,
                           const QString &type, const QString &company, const QString &driver = QString())
    {
        run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,CAR_DRIVER_EMPLOYEE) "
            "VALUES(?,?,?,?,?,?,?)",
            {recordId, orderId, plate, model, type, company, driver.isEmpty() ? QVariant() : QVariant(driver)});
    }

    // Three vehicles: 京A1 (A1, 解放, 重型货车, 一车队, driver 李四), 京A2 (A2, 东风, 货车,
    // 工程部) and 沪C3 (A3, 宇通, 客车, 一车队).
    static void addFleet()
    {
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11", "李四");
        addVehicle("A2", "00002", "京A2", "东风", "T1", "D2");
        addVehicle("A3", "00003", "沪C3", "宇通", "T2", "D11");
    }
};

#pragma once

class TQXQuery;

// The expenditure entry a verify or reset on the vehicle screen's repair page books for the
// current repair of `repairs` (already carrying its new status): only what the repair's
// other account entries have not settled, so that the entries of a repair add up to its
// total exactly once. The entry is keyed by the repair (MONEY_RECORD_ID = CAR_WORK_ID =
// CAR_REPAIR_ID) and takes the repair's same-named columns, "支出" / "维修费用", the repair
// date and the remainder; with nothing left to book (≤ 0) no entry is written and an
// earlier one is deleted. The repair's paid and unpaid amounts are then refreshed from its
// entries. A failure while writing the entry cancels that write; the repair keeps its status.
void BookRepairVerification(TQXQuery &repairs);

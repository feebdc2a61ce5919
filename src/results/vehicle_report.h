// "Vehicle.html": the job's Kavari vehicle, axle by axle, with its totals and overall
// height and width, written from the job records alone.
#pragma once

namespace orvex {

// Writes the page (also for a vehicle without axles) and opens it in the browser.
void PrintReportVehicle();

} // namespace orvex

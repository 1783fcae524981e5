#pragma once

// Each benchmark prints one or more lines of figures.
namespace equipment_benchmarks {

// One pass over 1,000 saved equipment on loopback, half listening and half refused.
void connectionPass();
// Ten passes over 300 equipment whose connections hang: sockets held.
void hangingConnections();
// Storing 20,000 equipment.
void storing();
// Importing 20,000 equipment in 500 groups into a list of 20,000.
void importing();

} // namespace equipment_benchmarks

// Placeholder until the geodetic library lands.

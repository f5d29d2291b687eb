// Placeholder until the first foundation module lands.

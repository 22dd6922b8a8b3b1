/* Lower bound for OPTIMUM LINE TENSIONS on the 8-line spread of
   tenopt_test.cpp (two lines at each corner of a 75 m square).

   With the linear tables of the test (H = 1000 + 5 (x - 500) kN) an offset
   of s metres in direction theta raises a line's horizontal tension to
   Hoff = H + 5 s |cos(theta - alfa)| kN.  Choosing the tensions that balance
   the external load with every line at or above Hmin and the largest
   loaded-side Hoff as small as possible is then a linear programme; its
   optimum is a bound that no balancing set of tensions can undercut.

   Run:  glpsol --math tenopt_eight_lines.mod
   and copy the "BOUND" line into tenopt_eight_lines.bound.

   Units kN and m.  The coefficients carry the same 1e-6 shift as the
   command's balance equations.  Load: 1500 kN towards 30 degrees and a
   moment of 4000 kNm; Hmin 300 kN; offset 5 m towards 30 degrees (the
   resultant's direction, the command's default).  Loaded side: the lines
   whose direction lies within 90 degrees of the resultant's opposite
   (210 degrees): alfa 130, 140, 220 and 230. */

set L := 1..8;
param x{L};
param y{L};
param alfa{L};
param pi := 4 * atan(1);
param force := 1500;
param fdir := 30 * pi / 180;
param moment := 4000;
param hmin := 300;
param offset := 5;
param theta := fdir;
param cx{i in L} := cos(alfa[i] * pi / 180) + 1e-6;
param cy{i in L} := sin(alfa[i] * pi / 180) + 1e-6;
param cm{i in L} := x[i] * cy[i] - y[i] * cx[i];
param loaded{i in L} := if abs(atan(sin(fdir - pi - alfa[i] * pi / 180),
                                     cos(fdir - pi - alfa[i] * pi / 180))) < pi / 2 then 1 else 0;

var h{L} >= hmin;
var t;

minimize largest: t;
s.t. offset_tension{i in L: loaded[i] = 1}: h[i] + 5 * offset * abs(cos(theta - alfa[i] * pi / 180)) <= t;
s.t. surge: sum{i in L} h[i] * cx[i] + force * cos(fdir) = 0;
s.t. sway: sum{i in L} h[i] * cy[i] + force * sin(fdir) = 0;
s.t. yaw: sum{i in L} h[i] * cm[i] + moment = 0;

solve;
printf "BOUND %.6f\n", largest;
printf{i in L} "LINE %d loaded %d H %.4f\n", i, loaded[i], h[i];

data;
param:   x       y      alfa :=
    1   37.5    37.5    40
    2   37.5    37.5    50
    3  -37.5    37.5   130
    4  -37.5    37.5   140
    5  -37.5   -37.5   220
    6  -37.5   -37.5   230
    7   37.5   -37.5   310
    8   37.5   -37.5   320 ;
end;

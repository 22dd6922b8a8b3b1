! Expected print blocks of the line tension computations, written by
! gfortran's own formatted output.  Each block follows a marker line
! "=== name".
program tension_print_oracle
  implicit none
  integer :: i
  real :: w(4), v(4)

  ! Interpolated line transfer function of line 3 at 1500 kN, 1.0 m, 250 m
  ! in the table V = 100 + 0.2 T + 30 s - 0.1 d + 50 w.
  w = (/ 0.2, 0.6, 1.0, 1.4 /)
  do i = 1, 4
    v(i) = 100.0 + 0.2 * 1500.0 + 30.0 * 1.0 - 0.1 * 250.0 + 50.0 * w(i)
  end do
  write (*, '(A)') '=== table_print'
  write (*, 100) 3, 1500.0, 1.0, 250.0, w, v
100 format (/, 7X, 'TRANSFER FUNCTION MOTION -----> TENSION FOR LINE', I3, /, &
            7X, 'Tension =', F7.1, ' kN    St. dev. of motion =', F6.2, ' m   Depth =', F5.0, ' m', /, &
            /, 7X, 'W (rad/s)', 4(2X, F5.3), /, 7X, 'RAO(kN/m)', 4(2X, F5.0))
end program tension_print_oracle
